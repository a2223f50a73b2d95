/*
 * Shows dialogs from resource templates and routes their messages to the object behind each
 * window. Create and DoModal load the template and pass the object as the creation parameter;
 * DlgProc stores it in DWL_USER at WM_INITDIALOG and finds it there for later messages. Each
 * message is recorded as the current one before ProcessMessage hands it to the virtual handlers.
 * At WM_DESTROY the binding is undone and OnFinalMessage runs last.
 */
#include "framework/base_dialog.h"

#include <string_view>

#include "ce/resources.h"
#include "framework/crash_report.h"
#include "util/device.h"

namespace {

// Null before WM_INITDIALOG has stored the object and again once WM_DESTROY or the destructor has
// cleared it.
CeBaseDialog* BoundDialog(HWND dialog) {
    return reinterpret_cast<CeBaseDialog*>(GetWindowLongW(dialog, DWL_USER));
}

// Messages whose result is the dialog procedure's own answer rather than DWL_MSGRESULT.
bool AnswersDirectly(UINT message) {
    switch (message) {
        case WM_VKEYTOITEM:
        case WM_CHARTOITEM:
        case WM_QUERYDRAGICON:
        case WM_COMPAREITEM:
        case WM_INITDIALOG:
            return true;
        default:
            // The colour messages are numbered consecutively, and their result is a brush handle
            // the system reads straight from the return value.
            return message >= WM_CTLCOLORMSGBOX && message <= WM_CTLCOLORSTATIC;
    }
}

// The id of a static control without a name of its own.
constexpr WORD kUnnamedStatic = 0xFFFF;

}  // namespace

// Keeps the pointer, not a copy, so a template name must stay valid until the dialog is shown.
CeBaseDialog::CeBaseDialog(LPCWSTR dialogTemplate) : template_(dialogTemplate) {
    activateInfo_.cbSize = 12;
}

CeBaseDialog::CeBaseDialog(unsigned templateId)
    : CeBaseDialog(MAKEINTRESOURCEW(static_cast<WORD>(templateId))) {}

// Clearing the pointer matters because the CeBaseWnd destructor then destroys the window: DlgProc
// finds no object for the resulting messages and makes no virtual call on a partly destroyed one.
// OnFinalMessage is therefore not called on this path.
CeBaseDialog::~CeBaseDialog() {
    // A window that outlives its object keeps no pointer to it.
    if (hwnd_ && ::IsWindow(hwnd_) && BoundDialog(hwnd_) == this) {
        ::SetWindowLongW(hwnd_, DWL_USER, 0);
    }
}

// Fills in a null instance for the caller too, so the dialog is created with the same module the
// template came from.
LPCDLGTEMPLATEW CeBaseDialog::LoadTemplate(LPCWSTR dialogTemplate, HINSTANCE& instance) const {
    if (!dialogTemplate) {
        dialogTemplate = template_;
    }
    if (!instance) {
        instance = util::InstanceHandle();
    }
    HRSRC resource = FindResourceW(instance, dialogTemplate, RT_DIALOG);
    HGLOBAL data = resource ? LoadResource(instance, resource) : nullptr;
    return data ? static_cast<LPCDLGTEMPLATEW>(LockResource(data)) : nullptr;
}

bool CeBaseDialog::Create(LPCWSTR dialogTemplate, HWND parent, HINSTANCE instance) {
    // Set before the window exists, because OnInitDialog already reads it during creation.
    modal_ = false;
    LPCDLGTEMPLATEW bytes = LoadTemplate(dialogTemplate, instance);
    if (!bytes) {
        return false;
    }
    HWND dialog = CreateDialogIndirectParamW(instance, bytes, parent, DlgProc,
                                             reinterpret_cast<LPARAM>(this));
    // hwnd_ is set only when WM_INITDIALOG reached DlgProc, so this also fails a dialog that was
    // never bound to the object.
    return dialog && dialog == hwnd_;
}

INT_PTR CeBaseDialog::DoModal(LPCWSTR dialogTemplate, HWND parent, HINSTANCE instance) {
    modal_ = true;
    LPCDLGTEMPLATEW bytes = LoadTemplate(dialogTemplate, instance);
    if (!bytes) {
        return -1;
    }
    return DialogBoxIndirectParamW(instance, bytes, ModalOwner(parent), DlgProc,
                                   reinterpret_cast<LPARAM>(this));
}

HWND CeBaseDialog::ModalOwner(HWND parent) {
    if (!parent) {
        return util::ActiveTopLevelWindow();
    }
    // A class name longer than 15 characters is cut, which still cannot make it equal to "Dialog".
    WCHAR className[16] = {};
    GetClassNameW(parent, className, 16);
    if (std::u16string_view(className) != u"Dialog" &&
        (::GetWindowLongW(parent, GWL_STYLE) & WS_CHILD)) {
        return GetTopLevelWindow(parent);
    }
    return parent;
}

BOOL CeBaseDialog::EndDialog(INT_PTR result) {
    return ::EndDialog(hwnd_, result);
}

// A modeless dialog ignores this unless a derived class overrides it, since EndDialog is meant for
// modal ones.
void CeBaseDialog::OnCancel() {
    if (modal_) {
        EndDialog(IDCANCEL);
    }
}

void CeBaseDialog::OnOK() {
    if (modal_) {
        EndDialog(IDOK);
    }
}

BOOL CeBaseDialog::OnInitDialog() {
    if (shInitFlags_) {
        SHINITDLGINFO info{SHIDIM_FLAGS, hwnd_, shInitFlags_};
        SHInitDialog(&info);
    } else if (modal_) {
        // Without an owner this passes nullptr and the dialog is centred on the screen.
        CenterWindow(::GetWindow(hwnd_, GW_OWNER));
    }
    return TRUE;
}

// An override must set handled, or DlgProc answers FALSE and its brush is not used.
HBRUSH CeBaseDialog::OnCtlColorStatic(HDC, HWND, bool&) {
    return nullptr;
}

LRESULT CeBaseDialog::Default() {
    if (!savedProcedure_) {
        return 0;
    }
    return savedProcedure_(current_.window, current_.message, current_.wParam, current_.lParam);
}

LRESULT CeBaseDialog::ProcessMessage(UINT message, WPARAM wParam, LPARAM lParam, bool& handled) {
    handled = false;
    switch (message) {
        case WM_ACTIVATE:
            if (hwnd_) {
                handled = true;
                SHHandleWMActivate(hwnd_, wParam, lParam, &activateInfo_, 0);
            }
            return 0;
        case WM_INITDIALOG: {
            handled = true;
            // Controls can send notifications while OnInitDialog fills them; the flag keeps these
            // from handlers that expect a finished dialog.
            initialising_ = true;
            const BOOL result = OnInitDialog();
            initialising_ = false;
            return result;
        }
        case WM_COMMAND: {
            const WORD id = LOWORD(wParam);
            // Tested before initialising_ and without looking at the notification code, so these
            // two ids reach OnOK or OnCancel and never OnCommand.
            if (id == IDOK || id == IDCANCEL) {
                handled = true;
                if (id == IDOK) {
                    OnOK();
                } else {
                    OnCancel();
                }
                return 0;
            }
            if (id == kUnnamedStatic && HIWORD(wParam) == 0) {
                // A tap on a label moves the focus to the control after it.
                handled = true;
                // The TRUE posted with WM_NEXTDLGCTL says that wParam is a window handle rather
                // than a direction.
                HWND next = ::GetWindow(reinterpret_cast<HWND>(lParam), GW_HWNDNEXT);
                ::PostMessageW(hwnd_, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(next), TRUE);
                return 0;
            }
            if (initialising_) {
                return 0;
            }
            return OnCommand(wParam, lParam, handled);
        }
        case WM_NOTIFY:
            if (initialising_) {
                return 0;
            }
            return CeMsgWnd::ProcessMessage(message, wParam, lParam, handled);
        case WM_CTLCOLORSTATIC:
            return reinterpret_cast<LRESULT>(OnCtlColorStatic(
                reinterpret_cast<HDC>(wParam), reinterpret_cast<HWND>(lParam), handled));
        default:
            return CeMsgWnd::ProcessMessage(message, wParam, lParam, handled);
    }
}

// The shell call takes the raw parameters, so this relies on DlgProc having recorded the message
// in current_.
void CeBaseDialog::OnSettingChange(WORD, LPCWSTR, bool& handled) {
    if (hwnd_ && (shInitFlags_ & SHIDIF_SIZEDLGFULLSCREEN)) {
        handled = true;
        SHHandleWMSettingChange(hwnd_, current_.wParam, current_.lParam, &activateInfo_);
    }
}

INT_PTR CALLBACK CeBaseDialog::DlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    CeBaseDialog* object = BoundDialog(dialog);
    bool handled = false;
    try {
        if (!object) {
            // Messages sent before WM_INITDIALOG have no object yet and get the default handling.
            if (message != WM_INITDIALOG || !lParam) {
                return FALSE;
            }
            object = reinterpret_cast<CeBaseDialog*>(lParam);
            ::SetWindowLongW(dialog, DWL_USER, lParam);
            object->OnFirstMessage(dialog);
            object->hwnd_ = dialog;
        }
        object->SetCurrentMessage(dialog, message, wParam, lParam);
        const LRESULT value = object->ProcessMessage(message, wParam, lParam, handled);
        if (handled) {
            if (AnswersDirectly(message)) {
                return value;
            }
            ::SetWindowLongW(dialog, DWL_MSGRESULT, value);
        }
    } catch (...) {
        // An exception must not leave a callback that the window system called, so it ends here as
        // a crash report.
        ReportCrashAndQuit(dialog);
        handled = true;
    }
    // Runs after ProcessMessage, so the object must survive its own WM_DESTROY handling.
    if (message == WM_DESTROY && object) {
        if (object->savedProcedure_) {
            ::SetWindowLongW(dialog, DWL_DLGPROC,
                             reinterpret_cast<LONG_PTR>(object->savedProcedure_));
        }
        ::SetWindowLongW(dialog, DWL_USER, 0);
        // Cleared first so that a destructor run from OnFinalMessage does not destroy the window
        // again; the object is not touched after that call.
        object->hwnd_ = nullptr;
        try {
            object->OnFinalMessage(dialog);
        } catch (...) {
            ReportCrashAndQuit(dialog);
        }
    }
    return handled ? TRUE : FALSE;
}
