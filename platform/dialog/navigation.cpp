/*
 * Flattens a dialog's tree of controls into one list and finds the next focus target in it by
 * index arithmetic. NavigationOrder builds the list anew on each call, so controls may be created,
 * hidden or destroyed between two keys. IsDialogMessageW turns a key press into a move, through
 * NextTabItem or NextArrowItem and then FocusControl, or into a button press through PressButton.
 * FocusControl also moves the default-button look to match the new focus.
 */
#include "dialog/navigation.h"

#include <algorithm>

#include "ce/controls.h"
#include "ce/dialog.h"
#include "ce/window.h"
#include "dialog/dialog_state.h"

namespace ce::dialog {
namespace {

DWORD StyleOf(HWND window) {
    return static_cast<DWORD>(GetWindowLongW(window, GWL_STYLE));
}
DWORD ExStyleOf(HWND window) {
    return static_cast<DWORD>(GetWindowLongW(window, GWL_EXSTYLE));
}

// Both styles are needed: a top-level dialog may carry WS_EX_CONTROLPARENT too, and without the
// WS_CHILD test NavigationRoot could climb from it to its owner, which GetParent returns for an
// owned popup.
bool IsControlParent(HWND window) {
    return (ExStyleOf(window) & WS_EX_CONTROLPARENT) && (StyleOf(window) & WS_CHILD);
}

// Visible and enabled, and so is everything between it and the dialog.
bool Usable(HWND dialog, HWND control) {
    // A control keeps its own style bits when a nested dialog around it is hidden or disabled, so
    // each level is read. The dialog's own state is not tested.
    for (HWND w = control; w && w != dialog; w = GetParent(w)) {
        const DWORD style = StyleOf(w);
        if (!(style & WS_VISIBLE) || (style & WS_DISABLED)) {
            return false;
        }
    }
    return control != nullptr;
}

// Depth first: children A, P, B, with P a control parent holding X and Y, give A, X, Y, B. P
// itself is left out, and an empty P adds nothing.
void Collect(HWND parent, std::vector<HWND>& out) {
    for (HWND child = GetWindow(parent, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        if (IsControlParent(child)) {
            Collect(child, out);
        } else {
            out.push_back(child);
        }
    }
}

// The entry of `order` that holds `control` or one of its ancestors below the dialog.
std::ptrdiff_t IndexOf(const std::vector<HWND>& order, HWND dialog, HWND control) {
    // The focus can sit in an inner window of a composite control, such as the edit field of a
    // combo box, which the order does not list; climbing finds the listed control around it.
    for (HWND w = control; w && w != dialog; w = GetParent(w)) {
        const auto it = std::find(order.begin(), order.end(), w);
        if (it != order.end()) {
            return it - order.begin();
        }
    }
    return -1;
}

// Tries each entry once, starting beside `from` and ending on `from` itself, so a lone acceptable
// control is its own successor.
template <class Accept>
HWND Step(const std::vector<HWND>& order, std::ptrdiff_t from, bool previous, Accept accept) {
    const auto n = static_cast<std::ptrdiff_t>(order.size());
    if (n == 0) {
        return nullptr;
    }
    // Just outside the list, so that k = 1 lands on the last entry going back or on the first
    // going on.
    if (from < 0) {
        from = previous ? n : -1;
    }
    for (std::ptrdiff_t k = 1; k <= n; ++k) {
        // A remainder can be negative in C++, so n is added before the second one. With n = 4,
        // going back from 0 gives -1 and then 3; going on from 3 gives 4 and then 0.
        const std::ptrdiff_t i = ((from + (previous ? -k : k)) % n + n) % n;
        if (accept(i)) {
            return order[static_cast<std::size_t>(i)];
        }
    }
    return nullptr;
}

}  // namespace

HWND NavigationRoot(HWND dialog) {
    while (dialog && IsControlParent(dialog) && GetParent(dialog)) {
        dialog = GetParent(dialog);
    }
    return dialog;
}

std::vector<HWND> NavigationOrder(HWND dialog) {
    std::vector<HWND> order;
    if (IsWindow(dialog)) {
        Collect(dialog, order);
    }
    return order;
}

HWND NextTabItem(HWND dialog, HWND from, bool previous) {
    const std::vector<HWND> order = NavigationOrder(dialog);
    return Step(order, IndexOf(order, dialog, from), previous, [&](std::ptrdiff_t i) {
        const HWND c = order[static_cast<std::size_t>(i)];
        return (StyleOf(c) & WS_TABSTOP) && Usable(dialog, c);
    });
}

HWND NextArrowItem(HWND dialog, HWND from, bool previous) {
    const std::vector<HWND> order = NavigationOrder(dialog);
    const std::ptrdiff_t at = IndexOf(order, dialog, from);
    // The group runs from the nearest WS_GROUP control at or before `from` to the next one.
    std::ptrdiff_t first = at;
    while (first > 0 && !(StyleOf(order[static_cast<std::size_t>(first)]) & WS_GROUP)) {
        --first;
    }
    // The group is the half-open range from first to end: with WS_GROUP on entries 2 and 5 and
    // `from` at 3, first is 2 and end is 5. When `from` is not in the order both stay -1.
    std::ptrdiff_t end = at < 0 ? at : at + 1;
    while (end >= 0 && end < static_cast<std::ptrdiff_t>(order.size()) &&
           !(StyleOf(order[static_cast<std::size_t>(end)]) & WS_GROUP)) {
        ++end;
    }
    // The group only widens what is accepted. Step still walks the whole order, so an arrow can
    // leave the group for a control with WS_TABSTOP.
    return Step(order, at, previous, [&](std::ptrdiff_t i) {
        const HWND c = order[static_cast<std::size_t>(i)];
        const bool inGroup = at >= 0 && i >= first && i < end;
        return ((StyleOf(c) & WS_TABSTOP) || inGroup) && Usable(dialog, c);
    });
}

// A control in a nested dialog is found by its own id, but the nested dialog's id never matches.
// With duplicate ids the first in the order wins.
HWND FindControl(HWND dialog, int id) {
    for (HWND c : NavigationOrder(dialog)) {
        if (GetDlgCtrlID(c) == id) {
            return c;
        }
    }
    return nullptr;
}

namespace {

LRESULT CodeOf(HWND control) {
    return SendMessageW(control, WM_GETDLGCODE, 0, 0);
}

// A push button of the plain kinds, which the dialog makes its default one while it has the
// focus (an owner-drawn button keeps its own look).
bool IsPlainPushButton(HWND control) {
    const DWORD type = StyleOf(control) & BS_TYPEMASK;
    return (CodeOf(control) & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON)) &&
           (type == BS_PUSHBUTTON || type == BS_DEFPUSHBUTTON);
}

// The focused push button shows as the default one; with the focus elsewhere, the dialog's own
// default button does.
void ShowDefaultButton(HWND dialog, HWND focus) {
    HWND wanted = IsPlainPushButton(focus) ? focus : nullptr;
    if (!wanted) {
        const LRESULT defaultId = SendMessageW(dialog, DM_GETDEFID, 0, 0);
        if (HIWORD(defaultId) == DC_HASDEFID) {
            wanted = FindControl(dialog, LOWORD(defaultId));
        }
    }
    for (HWND c : NavigationOrder(dialog)) {
        if (!IsPlainPushButton(c)) {
            continue;
        }
        const bool isDefault = CodeOf(c) & DLGC_DEFPUSHBUTTON;
        // Buttons that already look right get no BM_SETSTYLE, which would redraw them for nothing.
        if (isDefault != (c == wanted)) {
            SendMessageW(c, BM_SETSTYLE, c == wanted ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON, TRUE);
        }
    }
}

}  // namespace

void FocusControl(HWND control) {
    if (!IsWindow(control)) {
        return;
    }
    SetFocus(control);
    // Handlers run by SetFocus can move the focus on or destroy the control; the steps below hold
    // only if it kept the focus.
    if (GetFocus() != control) {
        return;
    }
    if (CodeOf(control) & DLGC_HASSETSEL) {
        SendMessageW(control, EM_SETSEL, 0, -1);
    }
    // The default id belongs to the outer dialog, while the control's parent may be a nested one.
    const HWND dialog = NavigationRoot(GetParent(control));
    if (FindDialog(dialog)) {
        ShowDefaultButton(dialog, control);
    }
}

void RestoreFocus(HWND dialog) {
    const HWND focus = GetFocus();
    if (focus && IsChild(dialog, focus)) {
        return;
    }
    HWND target = nullptr;
    if (const DialogState* state = FindDialog(dialog)) {
        // The saved window may have been destroyed, hidden or disabled since it was stored, so it
        // is checked anew.
        if (state->savedFocus && IsChild(dialog, state->savedFocus) &&
            Usable(dialog, state->savedFocus)) {
            target = state->savedFocus;
        }
    }
    if (!target) {
        target = NextTabItem(dialog, nullptr, false);
    }
    if (target) {
        FocusControl(target);
    } else if (focus != dialog) {
        SetFocus(dialog);
    }
}

}  // namespace ce::dialog

using namespace ce::dialog;

namespace {

// What a click on the button with `id` tells its dialog; the button may be absent (the
// dialog's own OK and Cancel).
// A button control is clicked; for another control of that id, or none, the dialog hears of a
// click as a button would tell it.
void Command(HWND dialog, int id, HWND button) {
    if (button && (SendMessageW(button, WM_GETDLGCODE, 0, 0) & DLGC_BUTTON)) {
        SendMessageW(button, BM_CLICK, 0, 0);
        return;
    }
    // A control in a nested dialog reports to the window it lies in. Without a control the dialog
    // itself gets the command, with a null lParam.
    const HWND target = button ? GetParent(button) : dialog;
    SendMessageW(target, WM_COMMAND, MAKEWPARAM(static_cast<WORD>(id), BN_CLICKED),
                 reinterpret_cast<LPARAM>(button));
}

void PressButton(HWND dialog, int id) {
    const HWND button = FindControl(dialog, id);
    if (button && !IsWindowEnabled(button)) {
        MessageBeep(MB_OK);
        return;
    }
    Command(dialog, id, button);
}

// A focused push button takes Enter itself; otherwise the dialog's default id decides, with IDOK
// when it has none.
void Enter(HWND dialog, HWND focus, LRESULT code) {
    if (focus && (code & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON))) {
        Command(dialog, GetDlgCtrlID(focus), focus);
        return;
    }
    const LRESULT defaultId = SendMessageW(dialog, DM_GETDEFID, 0, 0);
    PressButton(dialog, HIWORD(defaultId) == DC_HASDEFID ? LOWORD(defaultId) : IDOK);
}

}  // namespace

// TRUE means the message was dealt with, by a key action or by the dispatch at the end, so the
// caller must not dispatch it again.
BOOL IsDialogMessageW(HWND dialog, LPMSG message) {
    if (!message || !IsWindow(dialog) ||
        (message->hwnd != dialog && !IsChild(dialog, message->hwnd))) {
        return FALSE;
    }
    if (message->message == WM_KEYDOWN) {
        const HWND focus = GetFocus();
        const bool inside = focus && IsChild(dialog, focus);
        // Passing the key and the message lets a control answer for this key alone. A message for
        // the dialog itself has no control to ask, and 0 leaves the key to navigation.
        const LRESULT code = message->hwnd != dialog
                                 ? SendMessageW(message->hwnd, WM_GETDLGCODE, message->wParam,
                                                reinterpret_cast<LPARAM>(message))
                                 : 0;
        if (!(code & DLGC_WANTALLKEYS)) {
            const bool shift = GetKeyState(VK_SHIFT) < 0;
            switch (message->wParam) {
                case VK_TAB:
                    if (!(code & DLGC_WANTTAB)) {
                        if (HWND next = NextTabItem(dialog, inside ? focus : nullptr, shift)) {
                            FocusControl(next);
                        }
                        return TRUE;
                    }
                    break;
                case VK_LEFT:
                case VK_UP:
                case VK_RIGHT:
                case VK_DOWN:
                    if (!(code & DLGC_WANTARROWS)) {
                        const bool back = message->wParam == VK_LEFT || message->wParam == VK_UP;
                        if (HWND next = NextArrowItem(dialog, inside ? focus : nullptr, back)) {
                            FocusControl(next);
                        }
                        return TRUE;
                    }
                    break;
                case VK_RETURN:
                    Enter(dialog, inside ? focus : nullptr, inside ? code : 0);
                    return TRUE;
                case VK_ESCAPE:
                    PressButton(dialog, IDCANCEL);
                    return TRUE;
                case VK_F1:
                    SendMessageW(dialog, WM_HELP, 0, 0);
                    return TRUE;
                default:
                    break;
            }
        }
    }
    TranslateMessage(message);
    DispatchMessageW(message);
    return TRUE;
}
