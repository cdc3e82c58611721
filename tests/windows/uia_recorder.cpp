// A stand-in for UIAutomationCore.dll under Wine, whose own has no notification
// call: it writes every notification the program raises to the file named by
// FD_UIA_LOG, one line each, UTF-8, tab-separated:
//   kind, processing, activity id, options of the raising provider, the title of
//   the window that hosts it, and the text.
// The other calls Qt's Windows bridge looks up are answered as if no screen
// reader asked for anything. Installed into a test prefix's system32 with a
// native override; never shipped.

#include <windows.h>

#include <oleauto.h>
#include <uiautomationcore.h>

#include <string>

namespace {

std::string utf8(const wchar_t* text, int length)
{
    if (!text || length <= 0)
        return {};
    const int size = WideCharToMultiByte(CP_UTF8, 0, text, length, nullptr, 0, nullptr, nullptr);
    std::string out(static_cast<std::size_t>(size), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text, length, out.data(), size, nullptr, nullptr);
    return out;
}

std::string utf8(BSTR text) { return utf8(text, text ? static_cast<int>(SysStringLen(text)) : 0); }

// The window the raising provider says it is hosted on, through UiaHostProviderFromHwnd below.
HWND hostedOn = nullptr;

void append(const std::string& line)
{
    wchar_t path[MAX_PATH];
    const DWORD length = GetEnvironmentVariableW(L"FD_UIA_LOG", path, MAX_PATH);
    if (length == 0 || length >= MAX_PATH)
        return;
    HANDLE file = CreateFileW(path, FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return;
    DWORD written = 0;
    WriteFile(file, line.data(), static_cast<DWORD>(line.size()), &written, nullptr);
    CloseHandle(file);
}

} // namespace

extern "C" {

__declspec(dllexport) HRESULT WINAPI
    UiaRaiseNotificationEvent(IRawElementProviderSimple* provider, int kind, int processing, BSTR text, BSTR activityId)
{
    ProviderOptions options{};
    std::string window = "(no provider)";
    if (provider) {
        provider->get_ProviderOptions(&options);
        hostedOn = nullptr;
        IRawElementProviderSimple* host = nullptr;
        provider->get_HostRawElementProvider(&host);
        wchar_t title[256] = {};
        const int length = hostedOn ? GetWindowTextW(hostedOn, title, 256) : 0;
        window = hostedOn ? utf8(title, length) : "(no host window)";
    }
    append(std::to_string(kind) + '\t' + std::to_string(processing) + '\t' + utf8(activityId) + '\t' +
           std::to_string(static_cast<int>(options)) + '\t' + window + '\t' + utf8(text) + '\n');
    return S_OK;
}

__declspec(dllexport) HRESULT WINAPI UiaHostProviderFromHwnd(HWND window, IRawElementProviderSimple** provider)
{
    hostedOn = window;
    if (provider)
        *provider = nullptr;
    return S_OK;
}

__declspec(dllexport) LRESULT WINAPI UiaReturnRawElementProvider(HWND, WPARAM, LPARAM, IRawElementProviderSimple*)
{
    return 0;
}

__declspec(dllexport) HRESULT WINAPI UiaRaiseAutomationEvent(IRawElementProviderSimple*, EVENTID) { return S_OK; }

__declspec(dllexport) HRESULT WINAPI
    UiaRaiseAutomationPropertyChangedEvent(IRawElementProviderSimple*, PROPERTYID, VARIANT, VARIANT)
{
    return S_OK;
}

__declspec(dllexport) BOOL WINAPI UiaClientsAreListening() { return TRUE; }

__declspec(dllexport) HRESULT WINAPI UiaDisconnectProvider(IRawElementProviderSimple*) { return S_OK; }

__declspec(dllexport) HRESULT WINAPI UiaDisconnectAllProviders() { return S_OK; }

} // extern "C"
