#include "platform/win32/accessibility.h"

#include <initguid.h>

#include <objbase.h>
#include <oleacc.h>
#include <uiautomationcore.h>

namespace platform::win32 {

namespace {

// The one property service of the program, or none where oleacc does not offer it.
IAccPropServices* property_service()
{
    static IAccPropServices* const service = [] {
        IAccPropServices* made = nullptr;
        // The program's one thread is an apartment of its own; a second call only counts up.
        CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
        if (FAILED(CoCreateInstance(CLSID_AccPropServices, nullptr, CLSCTX_INPROC_SERVER, IID_IAccPropServices,
                                    reinterpret_cast<void**>(&made))))
            return static_cast<IAccPropServices*>(nullptr);
        return made;
    }();
    return service;
}

void set_text_property(HWND window, const MSAAPROPID& property, const std::wstring& text)
{
    if (IAccPropServices* service = property_service())
        service->SetHwndPropStr(window, DWORD(OBJID_CLIENT), CHILDID_SELF, property, text.c_str());
}

// UiaRaiseNotificationEvent came with Windows 10 1709; the program must start without it.
using HostProvider = HRESULT(WINAPI*)(HWND, IRawElementProviderSimple**);
using RaiseNotification
    = HRESULT(WINAPI*)(IRawElementProviderSimple*, int kind, int processing, BSTR text, BSTR activity);
constexpr int notification_kind_other = 4;
constexpr int notification_processing_all = 2;

struct Automation {
    HostProvider host_provider = nullptr;
    RaiseNotification raise_notification = nullptr;
};

const Automation& automation()
{
    static const Automation found = [] {
        Automation functions;
        if (HMODULE core = LoadLibraryW(L"uiautomationcore.dll")) {
            functions.host_provider = reinterpret_cast<HostProvider>(
                reinterpret_cast<void*>(GetProcAddress(core, "UiaHostProviderFromHwnd")));
            functions.raise_notification = reinterpret_cast<RaiseNotification>(
                reinterpret_cast<void*>(GetProcAddress(core, "UiaRaiseNotificationEvent")));
        }
        return functions;
    }();
    return found;
}

} // namespace

void set_accessible_name(HWND window, const std::wstring& name)
{
    set_text_property(window, PROPID_ACC_NAME, name);
}

void set_accessible_description(HWND window, const std::wstring& description)
{
    set_text_property(window, PROPID_ACC_DESCRIPTION, description);
}

void set_accessible_role(HWND window, long role)
{
    IAccPropServices* service = property_service();
    if (!service)
        return;
    VARIANT value;
    VariantInit(&value);
    value.vt = VT_I4;
    value.lVal = role;
    service->SetHwndProp(window, DWORD(OBJID_CLIENT), CHILDID_SELF, PROPID_ACC_ROLE, value);
}

void announce(HWND window, const std::wstring& message)
{
    const Automation& functions = automation();
    if (!functions.host_provider || !functions.raise_notification)
        return;
    IRawElementProviderSimple* provider = nullptr;
    if (FAILED(functions.host_provider(window, &provider)) || !provider)
        return;
    BSTR text = SysAllocString(message.c_str());
    BSTR activity = SysAllocString(L"Mirabund");
    functions.raise_notification(provider, notification_kind_other, notification_processing_all, text, activity);
    SysFreeString(activity);
    SysFreeString(text);
    provider->Release();
}

} // namespace platform::win32
