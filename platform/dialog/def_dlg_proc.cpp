// The dialog class's window procedure: the dialog procedure first, then the dialog defaults.
#include "ce/controls.h"
#include "ce/dialog.h"
#include "ce/gdi.h"
#include "dialog/dialog_state.h"
#include "dialog/navigation.h"

using namespace ce::dialog;

namespace {

// Messages whose answer is the dialog procedure's own return value, not DWL_MSGRESULT.
bool AnswersDirectly(UINT message) {
    // The WM_CTLCOLOR messages have consecutive numbers, so one range test covers them; their
    // answer is a brush handle.
    return message == WM_INITDIALOG || message == WM_COMPAREITEM || message == WM_VKEYTOITEM ||
           message == WM_CHARTOITEM || message == WM_QUERYDRAGICON ||
           (message >= WM_CTLCOLORMSGBOX && message <= WM_CTLCOLORSTATIC);
}

// These are shared system brushes, which callers must not delete. Message boxes, buttons, static
// controls and the dialog itself take the last case.
HBRUSH DefaultBrush(UINT message) {
    switch (message) {
        case WM_CTLCOLOREDIT:
        case WM_CTLCOLORLISTBOX:
            return GetSysColorBrush(COLOR_WINDOW);
        case WM_CTLCOLORSCROLLBAR:
            return GetSysColorBrush(COLOR_SCROLLBAR);
        default:
            return GetSysColorBrush(COLOR_STATIC);
    }
}

// The focus is kept across activation whatever the dialog procedure answers for WM_ACTIVATE:
// a dialog that handles it (to tell the shell) still finds its focus where it left it.
void TrackActivation(HWND dialog, WPARAM wParam) {
    DialogState* state = FindDialog(dialog);
    // A child dialog is never the active window itself; its top-level window keeps the focus for
    // it.
    if (!state || (GetWindowLongW(dialog, GWL_STYLE) & WS_CHILD)) {
        return;
    }
    if (LOWORD(wParam) == WA_INACTIVE) {
        const HWND focus = GetFocus();
        // If the focus is already outside the dialog, the control saved earlier is kept.
        if (focus && IsChild(dialog, focus)) {
            state->savedFocus = focus;
        }
    } else if (IsWindowVisible(dialog)) {
        // A dialog that is still hidden is skipped; SettleFocus places its focus after it is
        // shown.
        RestoreFocus(dialog);
    }
}

void NextControl(HWND dialog, WPARAM wParam, LPARAM lParam) {
    const HWND root = NavigationRoot(dialog);
    HWND target = nullptr;
    // A nonzero low word means that wParam is the control's handle. Otherwise wParam gives the
    // direction, nonzero for the previous tab stop, and the search has no starting control when
    // the focus lies outside the root.
    if (LOWORD(static_cast<std::uintptr_t>(lParam))) {
        target = reinterpret_cast<HWND>(wParam);
    } else {
        const HWND focus = GetFocus();
        target = NextTabItem(root, focus && IsChild(root, focus) ? focus : nullptr, wParam != 0);
    }
    if (target && IsChild(root, target)) {
        FocusControl(target);
    }
}

LRESULT DefaultProcessing(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    // This is null for messages that arrive during CreateWindowExW, because MakeDialog adds the
    // state only after that call returns.
    DialogState* state = FindDialog(dialog);
    switch (message) {
        case WM_INITDIALOG:
            // Reached only without a dialog procedure; TRUE lets MakeDialog choose the first tab
            // stop.
            return TRUE;
        case WM_ERASEBKGND: {
            // Sent to the dialog itself, so its procedure can supply the background brush before
            // DefaultBrush does.
            HBRUSH brush = reinterpret_cast<HBRUSH>(
                SendMessageW(dialog, WM_CTLCOLORDLG, wParam, reinterpret_cast<LPARAM>(dialog)));
            RECT client;
            GetClientRect(dialog, &client);
            FillRect(reinterpret_cast<HDC>(wParam), &client,
                     brush ? brush : GetSysColorBrush(COLOR_STATIC));
            return TRUE;
        }
        case WM_CTLCOLORMSGBOX:
        case WM_CTLCOLOREDIT:
        case WM_CTLCOLORLISTBOX:
        case WM_CTLCOLORBTN:
        case WM_CTLCOLORDLG:
        case WM_CTLCOLORSCROLLBAR:
        case WM_CTLCOLORSTATIC:
            return reinterpret_cast<LRESULT>(DefaultBrush(message));
        case WM_CLOSE: {
            const HWND cancel = FindControl(dialog, IDCANCEL);
            // A disabled cancel button blocks closing, while a dialog without one still gets the
            // command, with a null control handle. Returning 0 keeps DefWindowProcW from
            // destroying the window, so the dialog's own handler decides how to end.
            if (!cancel || IsWindowEnabled(cancel)) {
                PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED),
                             reinterpret_cast<LPARAM>(cancel));
            }
            return 0;
        }
        case WM_ACTIVATE:
            return 0;  // TrackActivation did the work
        case WM_SETFOCUS:
            RestoreFocus(dialog);
            return 0;
        case WM_NEXTDLGCTL:
            NextControl(dialog, wParam, lParam);
            return 0;
        case WM_GETFONT:
            return reinterpret_cast<LRESULT>(state ? state->font : nullptr);
        case DM_GETDEFID:
            // Only the recorded default counts: a push button looks like the default while it
            // has the focus, and that look must not outlast the focus.
            if (state && state->defaultId) {
                return MAKELONG(state->defaultId, DC_HASDEFID);
            }
            return 0;
        case DM_SETDEFID:
            if (state) {
                // Only the id is recorded, and 0 means that there is no default.
                state->defaultId = static_cast<WORD>(wParam);
            }
            return TRUE;
        case WM_GETDLGCODE:
            return 0;
        case WM_NCDESTROY:
            // The controls are destroyed before this message, so none still uses the font they
            // share with the dialog. The font must be deleted before ForgetDialog, which drops the
            // state holding its handle.
            if (state && state->font) {
                DeleteObject(state->font);
            }
            ForgetDialog(dialog);
            return DefWindowProcW(dialog, message, wParam, lParam);
        default:
            return DefWindowProcW(dialog, message, wParam, lParam);
    }
}

}  // namespace

// Until MakeDialog sets DWL_DLGPROC, messages go straight to the defaults. Afterwards the
// procedure sees each one first, and a zero answer normally passes it on.
LRESULT DefDlgProcW(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    const auto procedure = reinterpret_cast<DLGPROC>(GetWindowLongW(dialog, DWL_DLGPROC));
    if (procedure) {
        // Cleared so that a handled message which sets no result returns 0 instead of the value
        // left by an earlier one.
        SetWindowLongW(dialog, DWL_MSGRESULT, 0);
        const INT_PTR answer = procedure(dialog, message, wParam, lParam);
        if (message == WM_ACTIVATE) {
            TrackActivation(dialog, wParam);
        }
        if (message == WM_INITDIALOG) {
            // Returned even when FALSE, since the default would turn it into TRUE and MakeDialog
            // would then move a focus the procedure had placed.
            return answer;
        }
        // WM_NCDESTROY goes on to the defaults even when handled, or the font and the dialog's
        // state would never be released.
        if (answer && message != WM_NCDESTROY) {
            return AnswersDirectly(message) ? answer : GetWindowLongW(dialog, DWL_MSGRESULT);
        }
        // The procedure may have destroyed the dialog and still answered FALSE, leaving no window
        // for the defaults to work on.
        if (!IsWindow(dialog)) {
            return 0;
        }
    } else if (message == WM_ACTIVATE) {
        TrackActivation(dialog, wParam);
    }
    return DefaultProcessing(dialog, message, wParam, lParam);
}
