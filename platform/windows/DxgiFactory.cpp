// The system's DXGI factory, never refused to the framework.
//
// The framework's window code asks for a DXGI factory to find the display outputs whose
// vertical blanks pace its repaints, and uses the answer without checking it: where the
// system refuses a factory (a graphics stack that cannot start, a session without one;
// under Wine whenever its Direct3D has no renderer it can use), the program crashes as
// its window appears, or later when a setting or a display changes. Every call of
// CreateDXGIFactory in a program is routed here by the linker (-Wl,--wrap, set where
// this file is built), to the system's function first. When the system refuses, the
// caller gets a factory that lists no adapters instead: the framework then paces no
// window, and the repaint fallback (PendingRepaints.h) repaints every window, which it
// does for a window on a display no output stands for.
#include <dxgi.h>
#include <windows.h>

extern "C" HRESULT WINAPI __real_CreateDXGIFactory(REFIID riid, void** factory);

namespace
{

/** A factory of a system without graphics adapters: it lists none and makes nothing. It
    lives as long as the program, so counting its references is not needed. */
class FactoryWithoutAdapters final : public IDXGIFactory
{
public:
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** object) override
    {
        if (object == nullptr)
            return E_POINTER;
        if (!isAnswerableAs(riid))
        {
            *object = nullptr;
            return E_NOINTERFACE;
        }
        *object = this;
        return S_OK;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return 1; }
    ULONG STDMETHODCALLTYPE Release() override { return 1; }

    HRESULT STDMETHODCALLTYPE SetPrivateData(REFGUID, UINT, const void*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE SetPrivateDataInterface(REFGUID, const IUnknown*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetPrivateData(REFGUID, UINT*, void*) override { return DXGI_ERROR_NOT_FOUND; }
    HRESULT STDMETHODCALLTYPE GetParent(REFIID, void** parent) override
    {
        if (parent != nullptr)
            *parent = nullptr;
        return E_NOINTERFACE;
    }

    HRESULT STDMETHODCALLTYPE EnumAdapters(UINT, IDXGIAdapter** adapter) override
    {
        if (adapter != nullptr)
            *adapter = nullptr;
        return DXGI_ERROR_NOT_FOUND;
    }
    HRESULT STDMETHODCALLTYPE MakeWindowAssociation(HWND, UINT) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE GetWindowAssociation(HWND* window) override
    {
        if (window == nullptr)
            return DXGI_ERROR_INVALID_CALL;
        *window = nullptr;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE CreateSwapChain(IUnknown*, DXGI_SWAP_CHAIN_DESC*,
                                              IDXGISwapChain** swapChain) override
    {
        if (swapChain != nullptr)
            *swapChain = nullptr;
        return DXGI_ERROR_UNSUPPORTED;
    }
    HRESULT STDMETHODCALLTYPE CreateSoftwareAdapter(HMODULE, IDXGIAdapter** adapter) override
    {
        if (adapter != nullptr)
            *adapter = nullptr;
        return DXGI_ERROR_UNSUPPORTED;
    }

    static bool isAnswerableAs(REFIID riid)
    {
        return IsEqualIID(riid, __uuidof(IDXGIFactory)) || IsEqualIID(riid, __uuidof(IDXGIObject)) ||
               IsEqualIID(riid, __uuidof(IUnknown));
    }
};

} // namespace

extern "C" HRESULT WINAPI __wrap_CreateDXGIFactory(REFIID riid, void** factory)
{
    const HRESULT result = __real_CreateDXGIFactory(riid, factory);
    if (SUCCEEDED(result) || factory == nullptr || !FactoryWithoutAdapters::isAnswerableAs(riid))
        return result;

    static FactoryWithoutAdapters withoutAdapters;
    return withoutAdapters.QueryInterface(riid, factory);
}
