#include "pedal/GadgetPorts.h"

#include <juce_audio_basics/juce_audio_basics.h>
#include <juce_audio_basics/midi/juce_MidiDataConcatenator.h>

#include <alsa/asoundlib.h>

#include <atomic>
#include <fcntl.h>
#include <filesystem>
#include <poll.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace pedal
{

namespace
{

namespace fs = std::filesystem;

const fs::path gadgetRoot = "/sys/kernel/config/usb_gadget";
constexpr const char* gadgetName = "kv48";
constexpr const char* functionName = "midi.usb0";
constexpr const char* configName = "c.1";
constexpr const char* englishStrings = "strings/0x409";
// The software device controller that dummy_hcd pairs with its host controller.
constexpr const char* deviceController = "dummy_udc.0";
// pid.codes' vendor id and its product id for tests: a number no real device ships with.
constexpr const char* vendorId = "0x1209";
constexpr const char* productId = "0x0001";
// The ALSA card id of the gadget's own side (the host side is named after the product).
constexpr const char* gadgetCardId = "KV48gadget";

// The host's card appears about half a second after the bind; far more on a loaded
// emulated machine.
constexpr int cardWaitMs = 10000;
constexpr int cardPollMs = 5;
// The function has no flow control towards its gadget side: what the host sends while
// the reader is late must fit into the input buffer (the kernel's 4 KiB overflow).
constexpr std::size_t inputBufferBytes = 64 * 1024;
constexpr int readPollMs = 50;
constexpr std::size_t readChunkBytes = 4096;

bool writeAttribute(const fs::path& file, const juce::String& text)
{
    const int fd = ::open(file.c_str(), O_WRONLY);
    if (fd < 0)
        return false;
    const auto bytes = text + "\n";
    const auto size = static_cast<ssize_t>(bytes.getNumBytesAsUTF8());
    const bool written = ::write(fd, bytes.toRawUTF8(), static_cast<std::size_t>(size)) == size;
    return ::close(fd) == 0 && written;
}

} // namespace

class GadgetPorts::Device
{
public:
    explicit Device(GadgetPorts& portsToDeliverTo) : ports(portsToDeliverTo), gadget(gadgetRoot / gadgetName)
    {
    }

    ~Device() { removeGadget(); }

    /** Makes the gadget (once), names it, plugs it in and opens its gadget-side MIDI
        device; what went wrong, or empty. */
    juce::String plugIn(const juce::String& product)
    {
        std::error_code error;
        if (!fs::is_directory(gadgetRoot, error))
            return "no USB gadget support: " + juce::String(gadgetRoot.string()) +
                   " is missing (load libcomposite, usb_f_midi and dummy_hcd, and mount configfs)";
        if (!fs::is_directory(gadget, error))
        {
            removeGadget(); // what a run that was killed may have left
            const auto function = gadget / "functions" / functionName;
            const auto config = gadget / "configs" / configName;
            if (!fs::create_directory(gadget, error) || !writeAttribute(gadget / "idVendor", vendorId) ||
                !writeAttribute(gadget / "idProduct", productId) ||
                !fs::create_directories(gadget / englishStrings, error) ||
                !fs::create_directory(config, error) || !fs::create_directory(function, error) ||
                !writeAttribute(function / "id", gadgetCardId))
                return "cannot make the USB gadget in " + juce::String(gadget.string());
            fs::create_directory_symlink(function, config / functionName, error);
            if (error)
                return "cannot add the MIDI function to the USB gadget";
        }
        if (!writeAttribute(gadget / englishStrings / "product", product) ||
            !writeAttribute(gadget / "UDC", deviceController))
            return "cannot plug the USB gadget into " + juce::String(deviceController) + " (load dummy_hcd)";
        if (!openMidi())
        {
            writeAttribute(gadget / "UDC", "");
            return "the USB gadget's own MIDI device did not appear";
        }

        snd_rawmidi_params_t* params = nullptr;
        snd_rawmidi_params_alloca(&params);
        snd_rawmidi_params_current(input, params);
        snd_rawmidi_params_set_buffer_size(input, params, inputBufferBytes);
        snd_rawmidi_params(input, params);
        return {};
    }

    void startReading()
    {
        stopReading = false;
        reader = std::thread([this] { readUntilStopped(); });
    }

    void pullOut()
    {
        stopReading = true;
        if (reader.joinable()) // not started when withdrawn while it was being plugged in
            reader.join();
        closeMidi();
        // After the gadget-side device is closed: the kernel frees its card on the
        // unbind, and waits for whoever still holds it.
        writeAttribute(gadget / "UDC", "");
    }

    void write(const juce::MidiMessage& message)
    {
        snd_rawmidi_write(output, message.getRawData(), static_cast<std::size_t>(message.getRawDataSize()));
    }

    // The concatenator's callbacks, on the reading thread.
    void handleIncomingMidiMessage(void*, const juce::MidiMessage& message)
    {
        ports.deliver(message, message.getTimeStamp());
    }
    void handlePartialSysexMessage(void*, const juce::uint8*, int, double) {}

private:
    /** Opens input and output apart: opened together they share one descriptor, whose
        blocking mode is then the same for both. Neither blocks: a reply that the host
        does not take (no one holds its input) is dropped, as a device drops it, rather
        than stopping the delivery that sends it. */
    bool openMidi()
    {
        const auto until = juce::Time::getMillisecondCounterHiRes() + cardWaitMs;
        while (juce::Time::getMillisecondCounterHiRes() < until)
        {
            const int card = snd_card_get_index(gadgetCardId);
            if (card >= 0)
            {
                const auto name = "hw:" + juce::String(card) + ",0";
                if (input == nullptr)
                    snd_rawmidi_open(&input, nullptr, name.toRawUTF8(), SND_RAWMIDI_NONBLOCK);
                if (input != nullptr && output == nullptr)
                    snd_rawmidi_open(nullptr, &output, name.toRawUTF8(), SND_RAWMIDI_NONBLOCK);
                if (input != nullptr && output != nullptr)
                    return true;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(cardPollMs));
        }
        closeMidi();
        return false;
    }

    void closeMidi()
    {
        if (input != nullptr)
            snd_rawmidi_close(input);
        if (output != nullptr)
            snd_rawmidi_close(output);
        input = nullptr;
        output = nullptr;
    }

    void readUntilStopped()
    {
        juce::MidiDataConcatenator concatenator(static_cast<int>(readChunkBytes));
        std::vector<pollfd> descriptors(static_cast<std::size_t>(snd_rawmidi_poll_descriptors_count(input)));
        snd_rawmidi_poll_descriptors(input, descriptors.data(),
                                     static_cast<unsigned int>(descriptors.size()));
        std::vector<unsigned char> chunk(readChunkBytes);
        bool readable = true;
        while (!stopReading)
        {
            if (!readable)
            {
                std::this_thread::sleep_for(std::chrono::milliseconds(readPollMs));
                continue;
            }
            if (::poll(descriptors.data(), descriptors.size(), readPollMs) <= 0)
                continue;
            const auto arrivedMs = juce::Time::getMillisecondCounterHiRes();
            const auto count = snd_rawmidi_read(input, chunk.data(), chunk.size());
            if (count > 0)
                concatenator.pushMidiData(chunk.data(), static_cast<int>(count), arrivedMs,
                                          static_cast<void*>(nullptr), *this);
            else if (count != -EAGAIN)
                readable = false; // gone from under us (unbound): wait to be stopped
        }
    }

    void removeGadget()
    {
        std::error_code ignored;
        if (!fs::is_directory(gadget, ignored))
            return;
        writeAttribute(gadget / "UDC", "");
        // configfs wants its entries taken apart in the reverse order of their making.
        fs::remove(gadget / "configs" / configName / functionName, ignored);
        fs::remove(gadget / "configs" / configName, ignored);
        fs::remove(gadget / "functions" / functionName, ignored);
        fs::remove(gadget / englishStrings, ignored);
        fs::remove(gadget, ignored);
    }

    GadgetPorts& ports;
    const fs::path gadget;

    snd_rawmidi_t* input = nullptr;
    snd_rawmidi_t* output = nullptr; // written to only while the pair accepts messages
    std::atomic<bool> stopReading{false};
    std::thread reader;
};

GadgetPorts::GadgetPorts(Listener listener)
    : QueuedPorts(std::move(listener)), device(std::make_unique<Device>(*this))
{
}

GadgetPorts::~GadgetPorts()
{
    stop();
}

juce::String GadgetPorts::open(const juce::String& name)
{
    const auto failure = device->plugIn(name);
    return failure.isEmpty() ? failure : "cannot be a USB device: " + failure;
}

void GadgetPorts::start()
{
    device->startReading();
}

void GadgetPorts::close()
{
    device->pullOut();
}

void GadgetPorts::write(const juce::MidiMessage& message)
{
    device->write(message);
}

} // namespace pedal
