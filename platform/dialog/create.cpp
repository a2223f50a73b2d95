// Dialogs from templates: the window, its font and controls, WM_INITDIALOG and the focus rule,
// the modal loop of DialogBoxIndirectParamW, and EndDialog.
#include <cstdint>
#include <optional>
#include <span>

#include "ce/controls.h"
#include "ce/dialog.h"
#include "ce/errors.h"
#include "ce/gdi.h"
#include "controls/classes.h"
#include "core/window_tree.h"
#include "dialog/dialog_state.h"
#include "dialog/dialog_units.h"
#include "dialog/modal_loop.h"
#include "dialog/navigation.h"
#include "res/dialog_template.h"
#include "res/formats.h"
#include "res/resource_table.h"

using namespace ce::dialog;
namespace res = ce::res;

namespace {

// The template's bytes run from the pointer to the end of the dialog resource holding it; a
// pointer into no dialog resource of the program is refused, so nothing is read past an end.
std::optional<res::DialogTemplate> ReadTemplate(LPCDLGTEMPLATEW dialogTemplate) {
    const auto at = reinterpret_cast<std::uintptr_t>(dialogTemplate);
    for (const res::ResourceEntry& entry : res::ProgramResources()) {
        const auto begin = reinterpret_cast<std::uintptr_t>(entry.data);
        if (entry.typeText || entry.typeId != res::format::kTypeDialog || at < begin ||
            at >= begin + entry.size) {
            continue;
        }
        const std::span<const unsigned char> bytes = res::EntryBytes(entry);
        return res::ParseDialogTemplate(bytes.subspan(at - begin));
    }
    return std::nullopt;
}

// Moves and sizes a new dialog so that its client area is `client` (in its parent's client
// coordinates, or the screen's for a top-level dialog).
void PlaceClient(HWND dialog, const RECT& client) {
    RECT window;
    RECT inner;
    GetWindowRect(dialog, &window);
    GetClientRect(dialog, &inner);
    const int extraWidth = (window.right - window.left) - inner.right;
    const int extraHeight = (window.bottom - window.top) - inner.bottom;
    POINT topLeft{window.left, window.top};
    POINT clientTopLeft{0, 0};
    ClientToScreen(dialog, &clientTopLeft);
    const int insetX = clientTopLeft.x - topLeft.x;
    const int insetY = clientTopLeft.y - topLeft.y;
    SetWindowPos(dialog, nullptr, client.left - insetX, client.top - insetY,
                 client.right - client.left + extraWidth, client.bottom - client.top + extraHeight,
                 SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOREDRAW);
}

// Centres a top-level dialog on its owner, or on the screen.
void Centre(HWND dialog, HWND owner) {
    RECT area{0, 0, 0, 0};
    if (owner) {
        GetWindowRect(owner, &area);
    } else {
        area = ce::core::ScreenRect();
    }
    RECT r;
    GetWindowRect(dialog, &r);
    const int width = r.right - r.left;
    const int height = r.bottom - r.top;
    int x = area.left + ((area.right - area.left) - width) / 2;
    int y = area.top + ((area.bottom - area.top) - height) / 2;
    x = x < 0 ? 0 : x;
    y = y < 0 ? 0 : y;
    SetWindowPos(dialog, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

struct Made {
    HWND dialog = nullptr;
    bool visible = false;   // the template asks for a visible dialog
    bool ownFocus = false;  // the dialog procedure answered FALSE: it placed the focus itself
};

Made MakeDialog(HINSTANCE instance, LPCDLGTEMPLATEW dialogTemplate, HWND parent, DLGPROC procedure,
                LPARAM initParam, bool modal) {
    if (!dialogTemplate) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return {};
    }
    if (parent && !IsWindow(parent)) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return {};
    }
    const std::optional<res::DialogTemplate> t = ReadTemplate(dialogTemplate);
    if (!t) {
        SetLastError(ERROR_RESOURCE_DATA_NOT_FOUND);
        return {};
    }
    DWORD style = t->style & ~WS_VISIBLE;
    DWORD exStyle = t->exStyle;
    const bool child = style & WS_CHILD;
    if (child && !parent) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return {};
    }
    // Templates name the standard controls by class; they exist whatever the device reset.
    if (!EnsureDialogClass() || !ce::controls::RegisterControlClasses()) {
        return {};
    }
    if (t->style & DS_CONTROL) {
        exStyle |= WS_EX_CONTROLPARENT;
        style &= ~(WS_CAPTION | WS_SYSMENU);
    }

    HFONT font = CreateDialogFont(t->fontPointSize, t->fontWeight, t->fontFace);
    const SIZE base = BaseUnitsOf(font);
    // A modal dialog belongs to its parent's top-level window.
    const HWND owner = child ? parent : (modal ? TopLevelWindowOf(parent) : parent);
    RECT client = MapUnits(RECT{t->x, t->y, t->x + t->cx, t->y + t->cy}, base);
    if (!child && owner && !(t->style & DS_ABSALIGN)) {
        POINT origin{0, 0};
        ClientToScreen(owner, &origin);
        OffsetRect(&client, origin.x, origin.y);
    }

    const HWND dialog = CreateWindowExW(
        exStyle, kDialogClass, t->caption.c_str(), style, client.left, client.top,
        client.right - client.left, client.bottom - client.top, owner, nullptr, instance, nullptr);
    if (!dialog) {
        DeleteObject(font);
        return {};
    }
    DialogState& state = AddDialog(dialog);
    state.font = font;
    state.baseUnits = base;
    state.modal = modal;
    state.owner = child ? nullptr : owner;
    PlaceClient(dialog, client);
    if (!child && (t->style & DS_CENTER)) {
        Centre(dialog, owner);
    }
    SetWindowLongW(dialog, DWL_DLGPROC, reinterpret_cast<LONG_PTR>(procedure));
    SendMessageW(dialog, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);

    for (const res::DialogControl& c : t->controls) {
        const RECT r = MapUnits(RECT{c.x, c.y, c.x + c.cx, c.y + c.cy}, base);
        const HWND control = CreateWindowExW(
            c.exStyle, c.className.c_str(), c.text.c_str(), c.style | WS_CHILD, r.left, r.top,
            r.right - r.left, r.bottom - r.top, dialog,
            reinterpret_cast<HMENU>(static_cast<std::uintptr_t>(c.id)), instance, nullptr);
        if (!control) {
            const DWORD error = GetLastError();
            DestroyWindow(dialog);
            SetLastError(error);
            return {};
        }
        SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
        // The template's default push button stays the dialog's default as the focus moves.
        DialogState* live = FindDialog(dialog);
        if (live && !live->defaultId &&
            (SendMessageW(control, WM_GETDLGCODE, 0, 0) & DLGC_DEFPUSHBUTTON)) {
            live->defaultId = c.id;
        }
    }

    const HWND first = NextTabItem(dialog, nullptr, false);
    const LRESULT wantsFocus =
        SendMessageW(dialog, WM_INITDIALOG, reinterpret_cast<WPARAM>(first), initParam);
    DialogState* live = FindDialog(dialog);
    if (!live) {
        return {};  // destroyed while it initialised
    }
    Made made{dialog, (t->style & WS_VISIBLE) != 0, wantsFocus == 0};
    const HWND focus = GetFocus();
    if (!made.ownFocus) {
        // Controls made during WM_INITDIALOG (child dialogs) count: look again.
        live->savedFocus = NextTabItem(dialog, nullptr, false);
    } else if (focus && IsChild(dialog, focus)) {
        live->savedFocus = focus;
    }
    return made;
}

// Gives the focus its place once the dialog shows and is active: the first tab stop, unless
// the dialog procedure placed it itself.
void SettleFocus(const Made& made) {
    if (!IsWindow(made.dialog) || TopLevelWindowOf(made.dialog) != GetActiveWindow()) {
        return;
    }
    const DialogState* state = FindDialog(made.dialog);
    if (!made.ownFocus && state && state->savedFocus) {
        FocusControl(state->savedFocus);
    } else {
        RestoreFocus(made.dialog);
    }
}

bool Ended(HWND dialog) {
    const DialogState* state = FindDialog(dialog);
    return !state || state->ended;
}

// The owner becomes usable again before the dialog goes, so that it takes the activation back.
void Dismiss(HWND dialog) {
    DialogState* state = FindDialog(dialog);
    if (!state) {
        return;
    }
    ModalOwner owner{state->owner, state->ownerDisabled};
    ReenableOwner(owner);
    state->ownerDisabled = false;
    ShowWindow(dialog, SW_HIDE);
}

}  // namespace

HWND CreateDialogIndirectParamW(HINSTANCE instance, LPCDLGTEMPLATEW dialogTemplate, HWND parent,
                                DLGPROC procedure, LPARAM initParam) {
    const Made made = MakeDialog(instance, dialogTemplate, parent, procedure, initParam, false);
    if (!made.dialog) {
        return nullptr;
    }
    if (made.visible && !Ended(made.dialog)) {
        const bool child = GetWindowLongW(made.dialog, GWL_STYLE) & WS_CHILD;
        ShowWindow(made.dialog, child ? SW_SHOWNA : SW_SHOW);
        SettleFocus(made);
    }
    return made.dialog;
}

INT_PTR DialogBoxIndirectParamW(HINSTANCE instance, LPCDLGTEMPLATEW dialogTemplate, HWND parent,
                                DLGPROC procedure, LPARAM initParam) {
    const Made made = MakeDialog(instance, dialogTemplate, parent, procedure, initParam, true);
    if (!made.dialog) {
        return -1;
    }
    const HWND dialog = made.dialog;
    if (DialogState* state = FindDialog(dialog); state && !state->ended) {
        const ModalOwner owner = DisableOwner(state->owner);
        state->ownerDisabled = owner.disabled;
        state->running = true;
        ShowWindow(dialog, SW_SHOW);
        SettleFocus(made);
        RunModalLoop(
            dialog, [dialog] { return Ended(dialog); }, dialog);
    }
    // A dialog that went without EndDialog (its owner was destroyed, or the program quit)
    // counts as cancelled.
    const DialogState* state = FindDialog(dialog);
    const INT_PTR result = state && state->ended ? state->result : IDCANCEL;
    const HWND owner = state ? state->owner : nullptr;
    Dismiss(dialog);
    if (IsWindow(dialog)) {
        DestroyWindow(dialog);
    }
    if (owner && IsWindow(owner) && IsWindowVisible(owner) && IsWindowEnabled(owner) &&
        !GetActiveWindow()) {
        SetActiveWindow(owner);
    }
    return result;
}

BOOL EndDialog(HWND dialog, INT_PTR result) {
    DialogState* state = FindDialog(dialog);
    if (!state) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    state->ended = true;
    state->result = result;
    if (state->running || !state->modal) {
        Dismiss(dialog);
    }
    return TRUE;
}
