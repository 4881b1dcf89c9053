#include "platform/win32/accessibility.h"

#include <initguid.h>

#include <commctrl.h>
#include <objbase.h>
#include <oleacc.h>
#include <uiautomationcore.h>

#include <map>
#include <optional>
#include <utility>

namespace platform::win32 {

namespace {

struct Annotation {
    std::optional<std::wstring> name;
    std::optional<std::wstring> description;
    std::optional<long> role;
    bool clicks = false;
};

bool is_self(const VARIANT& child)
{
    return child.vt == VT_I4 && child.lVal == CHILDID_SELF;
}

HRESULT text_answer(const std::optional<std::wstring>& text, BSTR* answer)
{
    *answer = SysAllocString(text->c_str());
    return *answer ? S_OK : E_OUTOFMEMORY;
}

// The system's standard object for a control, with the annotation in front of it: every question
// it does not answer goes to the standard object. It keeps a copy of the annotation, so that a
// screen reader may hold it beyond the window's life.
class AnnotatedAccessible final : public IAccessible {
public:
    AnnotatedAccessible(IAccessible* standard_object, Annotation told, HWND control)
        : standard(standard_object)
        , annotation(std::move(told))
        , window(control)
    {
    }

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override
    {
        if (iid == IID_IUnknown || iid == IID_IDispatch || iid == IID_IAccessible) {
            *object = static_cast<IAccessible*>(this);
            AddRef();
            return S_OK;
        }
        return standard->QueryInterface(iid, object);
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return InterlockedIncrement(&references); }
    ULONG STDMETHODCALLTYPE Release() override
    {
        const LONG left = InterlockedDecrement(&references);
        if (left == 0)
            delete this;
        return ULONG(left);
    }

    HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override { return standard->GetTypeInfoCount(count); }
    HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT index, LCID locale, ITypeInfo** info) override
    {
        return standard->GetTypeInfo(index, locale, info);
    }
    HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID iid, LPOLESTR* names, UINT count, LCID locale, DISPID* ids) override
    {
        return standard->GetIDsOfNames(iid, names, count, locale, ids);
    }
    HRESULT STDMETHODCALLTYPE Invoke(DISPID member, REFIID iid, LCID locale, WORD flags, DISPPARAMS* parameters,
                                     VARIANT* result, EXCEPINFO* exception, UINT* argument_error) override
    {
        return standard->Invoke(member, iid, locale, flags, parameters, result, exception, argument_error);
    }

    HRESULT STDMETHODCALLTYPE get_accName(VARIANT child, BSTR* name) override
    {
        if (is_self(child) && annotation.name)
            return text_answer(annotation.name, name);
        return standard->get_accName(child, name);
    }
    HRESULT STDMETHODCALLTYPE get_accDescription(VARIANT child, BSTR* description) override
    {
        if (is_self(child) && annotation.description)
            return text_answer(annotation.description, description);
        return standard->get_accDescription(child, description);
    }
    HRESULT STDMETHODCALLTYPE get_accRole(VARIANT child, VARIANT* role) override
    {
        if (!is_self(child) || !annotation.role)
            return standard->get_accRole(child, role);
        role->vt = VT_I4;
        role->lVal = *annotation.role;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE get_accDefaultAction(VARIANT child, BSTR* action) override
    {
        if (is_self(child) && annotation.clicks)
            return text_answer(L"Klicken", action);
        return standard->get_accDefaultAction(child, action);
    }
    // Posted: the click may open a window, and the screen reader's call should not wait for it.
    HRESULT STDMETHODCALLTYPE accDoDefaultAction(VARIANT child) override
    {
        if (!is_self(child) || !annotation.clicks)
            return standard->accDoDefaultAction(child);
        const auto id = WORD(GetDlgCtrlID(window));
        return PostMessageW(GetParent(window), WM_COMMAND, MAKEWPARAM(id, STN_CLICKED),
                            reinterpret_cast<LPARAM>(window))
            ? S_OK
            : E_FAIL;
    }

    HRESULT STDMETHODCALLTYPE get_accParent(IDispatch** parent) override { return standard->get_accParent(parent); }
    HRESULT STDMETHODCALLTYPE get_accChildCount(LONG* count) override { return standard->get_accChildCount(count); }
    HRESULT STDMETHODCALLTYPE get_accChild(VARIANT child, IDispatch** object) override
    {
        return standard->get_accChild(child, object);
    }
    HRESULT STDMETHODCALLTYPE get_accValue(VARIANT child, BSTR* value) override
    {
        return standard->get_accValue(child, value);
    }
    HRESULT STDMETHODCALLTYPE get_accState(VARIANT child, VARIANT* state) override
    {
        return standard->get_accState(child, state);
    }
    HRESULT STDMETHODCALLTYPE get_accHelp(VARIANT child, BSTR* help) override
    {
        return standard->get_accHelp(child, help);
    }
    HRESULT STDMETHODCALLTYPE get_accHelpTopic(BSTR* file, VARIANT child, LONG* topic) override
    {
        return standard->get_accHelpTopic(file, child, topic);
    }
    HRESULT STDMETHODCALLTYPE get_accKeyboardShortcut(VARIANT child, BSTR* shortcut) override
    {
        return standard->get_accKeyboardShortcut(child, shortcut);
    }
    HRESULT STDMETHODCALLTYPE get_accFocus(VARIANT* child) override { return standard->get_accFocus(child); }
    HRESULT STDMETHODCALLTYPE get_accSelection(VARIANT* children) override
    {
        return standard->get_accSelection(children);
    }
    HRESULT STDMETHODCALLTYPE accSelect(LONG flags, VARIANT child) override
    {
        return standard->accSelect(flags, child);
    }
    HRESULT STDMETHODCALLTYPE accLocation(LONG* left, LONG* top, LONG* width, LONG* height, VARIANT child) override
    {
        return standard->accLocation(left, top, width, height, child);
    }
    HRESULT STDMETHODCALLTYPE accNavigate(LONG direction, VARIANT start, VARIANT* end) override
    {
        return standard->accNavigate(direction, start, end);
    }
    HRESULT STDMETHODCALLTYPE accHitTest(LONG left, LONG top, VARIANT* child) override
    {
        return standard->accHitTest(left, top, child);
    }
    HRESULT STDMETHODCALLTYPE put_accName(VARIANT child, BSTR name) override
    {
        return standard->put_accName(child, name);
    }
    HRESULT STDMETHODCALLTYPE put_accValue(VARIANT child, BSTR value) override
    {
        return standard->put_accValue(child, value);
    }

private:
    ~AnnotatedAccessible() { standard->Release(); }

    IAccessible* const standard;
    const Annotation annotation;
    const HWND window;
    LONG references = 1;
};

// The accessible objects reach screen readers through COM (LresultFromObject), as do the
// announcements: the program's one thread becomes an apartment of its own when a screen reader
// first asks or the first announcement is made, rather than at every start (1 ms under Wine).
void join_apartment()
{
    static const struct Apartment {
        ~Apartment()
        {
            if (SUCCEEDED(joined))
                CoUninitialize();
        }

        const HRESULT joined = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    } apartment;
}

LRESULT answer_object_request(HWND window, WPARAM wparam, const Annotation& annotation)
{
    join_apartment();
    IAccessible* standard = nullptr;
    if (FAILED(CreateStdAccessibleObject(window, OBJID_CLIENT, IID_IAccessible, reinterpret_cast<void**>(&standard))))
        return 0;
    auto* annotated = new AnnotatedAccessible(standard, annotation, window);
    const LRESULT answer = LresultFromObject(IID_IAccessible, wparam, annotated);
    annotated->Release();
    return answer;
}

// The annotated windows, each with the procedure it had before. They are kept here rather than in
// window properties, and the windows subclassed by hand rather than with comctl32's
// SetWindowSubclass, which keeps its chain in a property: Wine asks its server for a window's
// property, twice for every message to a window so subclassed, which made half of the round
// trips that Mirabund's start costs beyond a window of plain controls.
struct Annotated {
    Annotation annotation;
    WNDPROC own_procedure = nullptr;
};

std::map<HWND, Annotated>& annotated_windows()
{
    static std::map<HWND, Annotated> windows;
    return windows;
}

LRESULT CALLBACK annotated_procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam)
{
    auto& windows = annotated_windows();
    const auto found = windows.find(window);
    const WNDPROC own = found->second.own_procedure;
    switch (message) {
    case WM_GETOBJECT:
        // The object id comes as a 32-bit value in the wider parameter.
        if (DWORD(lparam) == DWORD(OBJID_CLIENT))
            if (const LRESULT answer = answer_object_request(window, wparam, found->second.annotation))
                return answer;
        break;
    case WM_NCDESTROY:
        SetWindowLongPtrW(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(own));
        windows.erase(found);
        break;
    }
    return CallWindowProcW(own, window, message, wparam, lparam);
}

// The window's annotation, made and hooked to the window at its first use.
Annotation& annotation_of(HWND window)
{
    const auto [found, made] = annotated_windows().try_emplace(window);
    if (made)
        found->second.own_procedure = reinterpret_cast<WNDPROC>(
            SetWindowLongPtrW(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(annotated_procedure)));
    return found->second.annotation;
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

template <class Function>
Function look_up(HMODULE library, const char* name)
{
    return reinterpret_cast<Function>(reinterpret_cast<void*>(GetProcAddress(library, name)));
}

const Automation& automation()
{
    static const Automation found = [] {
        Automation functions;
        // From the system's folder only: a DLL of that name beside the program is never loaded.
        if (HMODULE core = LoadLibraryExW(L"uiautomationcore.dll", nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32)) {
            functions.host_provider = look_up<HostProvider>(core, "UiaHostProviderFromHwnd");
            functions.raise_notification = look_up<RaiseNotification>(core, "UiaRaiseNotificationEvent");
        }
        return functions;
    }();
    return found;
}

} // namespace

void set_accessible_name(HWND window, const std::wstring& name)
{
    annotation_of(window).name = name;
}

void set_accessible_description(HWND window, const std::wstring& description)
{
    annotation_of(window).description = description;
}

void set_accessible_role(HWND window, long role)
{
    annotation_of(window).role = role;
}

void set_accessible_click(HWND window)
{
    annotation_of(window).clicks = true;
}

void announce(HWND window, const std::wstring& message)
{
    join_apartment();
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
