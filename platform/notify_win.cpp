#include "notify.h"

#include <QString>
#include <QWidget>

#include <windows.h>

#include <oleauto.h>
#include <uiautomationcore.h>

namespace fd::platform {
namespace {

// From Windows 10 1709's UIAutomationCore.h, which mingw's headers predate.
constexpr int KindActionCompleted = 2;  // NotificationKind_ActionCompleted
constexpr int ProcessingMostRecent = 3; // NotificationProcessing_MostRecent
// UIA_E_ELEMENTNOTAVAILABLE, from a header of mingw's that C++ cannot read.
const HRESULT ElementNotAvailable = static_cast<HRESULT>(0x80040201);
// One activity for every phrase, so a screen reader drops a stale one for the newest.
constexpr wchar_t ActivityId[] = L"fraction-drill.lesson";

using RaiseNotificationEvent = HRESULT(WINAPI*)(IRawElementProviderSimple*, int kind, int processing, BSTR text,
                                                BSTR activityId);
using HostProviderFromHwnd = HRESULT(WINAPI*)(HWND, IRawElementProviderSimple**);
using ClientsAreListening = BOOL(WINAPI*)();

struct UiAutomation {
    RaiseNotificationEvent raiseNotification = nullptr;
    HostProviderFromHwnd hostProvider = nullptr;
    ClientsAreListening clientsAreListening = nullptr;
};

template <typename Function>
Function lookUp(HMODULE dll, const char* name)
{
    // Through a generic function pointer, as GetProcAddress's result is meant to be used.
    return reinterpret_cast<Function>(reinterpret_cast<void (*)()>(GetProcAddress(dll, name)));
}

// Looked up once, at the first phrase. The notification call came with Windows 10
// 1709; where it is missing (older Windows, Wine) nothing is raised at all.
const UiAutomation& uiAutomation()
{
    static const UiAutomation calls = [] {
        // From the system folder only, as Qt's bridge loads it.
        HMODULE dll = LoadLibraryExW(L"UIAutomationCore.dll", nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
        if (!dll)
            return UiAutomation{};
        UiAutomation found{lookUp<RaiseNotificationEvent>(dll, "UiaRaiseNotificationEvent"),
                           lookUp<HostProviderFromHwnd>(dll, "UiaHostProviderFromHwnd"),
                           lookUp<ClientsAreListening>(dll, "UiaClientsAreListening")};
        if (!found.raiseNotification || !found.hostProvider || !found.clientsAreListening)
            return UiAutomation{};
        return found;
    }();
    return calls;
}

// The lesson window as UI Automation knows it, to raise notifications from. Qt's
// bridge keeps its own provider of the window to itself; this one is hosted on the
// same window handle, so UI Automation and screen readers take it for that same
// element. It answers no property and no pattern of its own: the window's names,
// and every control's, stay what Qt's bridge gives.
class WindowProvider final : public IRawElementProviderSimple {
public:
    explicit WindowProvider(HWND window) : window_(window) {}
    HWND window() const { return window_; }

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override
    {
        if (!out)
            return E_POINTER;
        if (iid == __uuidof(IUnknown) || iid == __uuidof(IRawElementProviderSimple)) {
            *out = static_cast<IRawElementProviderSimple*>(this);
            AddRef();
            return S_OK;
        }
        *out = nullptr;
        return E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return static_cast<ULONG>(InterlockedIncrement(&references_)); }
    ULONG STDMETHODCALLTYPE Release() override
    {
        const LONG left = InterlockedDecrement(&references_);
        if (left == 0)
            delete this;
        return static_cast<ULONG>(left);
    }

    HRESULT STDMETHODCALLTYPE get_ProviderOptions(ProviderOptions* out) override
    {
        if (!out)
            return E_INVALIDARG;
        // Called on the window's own thread, which Qt made a COM apartment.
        *out = static_cast<ProviderOptions>(ProviderOptions_ServerSideProvider | ProviderOptions_UseComThreading);
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetPatternProvider(PATTERNID, IUnknown** out) override
    {
        if (!out)
            return E_INVALIDARG;
        *out = nullptr;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetPropertyValue(PROPERTYID, VARIANT* out) override
    {
        if (!out)
            return E_INVALIDARG;
        VariantInit(out); // empty: the window's host provider and Qt's answer it
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE get_HostRawElementProvider(IRawElementProviderSimple** out) override
    {
        if (!out)
            return E_INVALIDARG;
        *out = nullptr;
        return IsWindow(window_) ? uiAutomation().hostProvider(window_, out) : ElementNotAvailable;
    }

private:
    ~WindowProvider() = default;
    HWND window_;
    LONG references_ = 1;
};

// The provider of the window that last had a phrase; UI Automation may hold on to
// it for a while, so it goes with its last reference.
IRawElementProviderSimple* providerFor(HWND window)
{
    static WindowProvider* provider = nullptr;
    if (!provider || provider->window() != window) {
        if (provider)
            provider->Release();
        provider = new WindowProvider(window);
    }
    return provider;
}

} // namespace

void raiseNotification(QWidget* widget, const QString& phrase)
{
    const UiAutomation& calls = uiAutomation();
    if (!widget || phrase.isEmpty() || !calls.raiseNotification)
        return;
    // The native window as it is: asking for one would make a window that was never shown.
    const auto window = reinterpret_cast<HWND>(widget->window()->internalWinId());
    if (!window || !calls.clientsAreListening())
        return;
    BSTR text = SysAllocStringLen(reinterpret_cast<const OLECHAR*>(phrase.utf16()), static_cast<UINT>(phrase.size()));
    BSTR activity = SysAllocString(ActivityId);
    // A notification that fails to go out is not the pupil's concern: the drill goes on.
    if (text && activity)
        calls.raiseNotification(providerFor(window), KindActionCompleted, ProcessingMostRecent, text, activity);
    SysFreeString(text);
    SysFreeString(activity);
}

} // namespace fd::platform
