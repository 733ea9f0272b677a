#include "platform/PendingRepaints.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <dxgi.h>
#include <windows.h>

namespace platform
{

namespace
{

constexpr int repaintsPerSecond = 60;

template <typename Interface> struct Released
{
    void operator()(Interface* object) const { object->Release(); }
};
template <typename Interface> using Owned = std::unique_ptr<Interface, Released<Interface>>;

// Asks every display output, as the framework's repaint thread does, to wait for its next
// vertical blank. No output at all counts as a failure: the framework then has no thread.
bool everyDisplayReportsVerticalBlanks()
{
    IDXGIFactory* rawFactory = nullptr;
    if (FAILED(CreateDXGIFactory(__uuidof(IDXGIFactory), reinterpret_cast<void**>(&rawFactory))))
        return false;
    const Owned<IDXGIFactory> factory(rawFactory);

    int outputs = 0;
    IDXGIAdapter* rawAdapter = nullptr;
    for (UINT a = 0; factory->EnumAdapters(a, &rawAdapter) != DXGI_ERROR_NOT_FOUND; ++a)
    {
        const Owned<IDXGIAdapter> adapter(rawAdapter);
        IDXGIOutput* rawOutput = nullptr;
        for (UINT o = 0; adapter->EnumOutputs(o, &rawOutput) != DXGI_ERROR_NOT_FOUND; ++o)
        {
            const Owned<IDXGIOutput> output(rawOutput);
            if (output->WaitForVBlank() != S_OK)
                return false;
            ++outputs;
        }
    }
    return outputs > 0;
}

} // namespace

class PendingRepaints::Pacer final : private juce::Timer
{
public:
    Pacer() { startTimerHz(repaintsPerSecond); }
    ~Pacer() override { stopTimer(); }

private:
    void timerCallback() override
    {
        for (int i = juce::ComponentPeer::getNumPeers(); --i >= 0;)
            if (auto* peer = juce::ComponentPeer::getPeer(i))
                peer->performAnyPendingRepaintsNow();
    }
};

PendingRepaints::PendingRepaints()
{
    if (!everyDisplayReportsVerticalBlanks())
        pacer = std::make_unique<Pacer>();
}

PendingRepaints::~PendingRepaints() = default;

} // namespace platform
