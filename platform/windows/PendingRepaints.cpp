#include "platform/PendingRepaints.h"

// The framework's owner of COM objects is declared only when this is set before its
// header is included, and builds on the system's declarations.
#include <dxgi.h>
#include <windows.h>
#define JUCE_CORE_INCLUDE_COM_SMART_PTR 1
#include <juce_gui_basics/juce_gui_basics.h>

namespace platform
{

namespace
{

constexpr int repaintsPerSecond = 60;

// Asks every display output, as the framework's repaint thread does, to wait for its next
// vertical blank. No output at all counts as a failure: the framework then has no thread.
bool everyDisplayReportsVerticalBlanks()
{
    juce::ComSmartPtr<IDXGIFactory> factory;
    if (FAILED(CreateDXGIFactory(__uuidof(IDXGIFactory),
                                 reinterpret_cast<void**>(factory.resetAndGetPointerAddress()))))
        return false;

    int outputs = 0;
    juce::ComSmartPtr<IDXGIAdapter> adapter;
    for (UINT a = 0; factory->EnumAdapters(a, adapter.resetAndGetPointerAddress()) != DXGI_ERROR_NOT_FOUND;
         ++a)
    {
        juce::ComSmartPtr<IDXGIOutput> output;
        for (UINT o = 0; adapter->EnumOutputs(o, output.resetAndGetPointerAddress()) != DXGI_ERROR_NOT_FOUND;
             ++o)
        {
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
