/*
 * Shows a modal full-screen dialog with a title and the system's markup viewer below it.
 * ShowRulesPage first makes sure that the viewer's window class is registered, then runs the
 * dialog with a state on its own stack. WM_INITDIALOG stores that state in DWL_USER, attaches the
 * title, and creates and loads the viewer, whose place depends on the title's lower edge. Later
 * size changes only move the viewer; the text is loaded once.
 */
#include "rules_page.h"

#include <string>
#include <string_view>

#include "gallery_ids.h"
#include "screen.h"

namespace gallery {
namespace {

// The viewer is created in code rather than by the template, so this id must differ from those of
// the template's controls.
constexpr int kViewer = 100;

// One unbroken string, since adjacent literals are joined without line breaks. Characters with a
// meaning in markup are written as entities: &lt;minutes&gt; shows as <minutes> instead of being
// read as a tag.
constexpr std::u16string_view kMarkup =
    u"<b>Fortalis</b>"
    u"<p>The aim of the game is to build the four <i>foundations</i> up by suit, from Ace to "
    u"King.</p>"
    u"<p><b>Layout.</b> The four Aces start the foundations in the middle&nbsp;&mdash; the "
    u"<i>castle</i>. The other 48 cards are dealt face up in eight rows of six, four rows on "
    u"either side of it.</p>"
    u"<p><b>Play.</b> The top card of a row may go onto the foundation of its suit, or onto the "
    u"top card of another row that is one rank higher <i>or</i> lower, whatever its suit: a "
    u"7 goes on an 8 &amp; on a 6 alike.<br>An empty row takes any card.<br>Cards move one at a "
    u"time.</p>"
    u"<p><b>The end.</b> The game is won when all 52 cards are on the foundations. The clock "
    u"counts &lt;minutes&gt;:&lt;seconds&gt;, and the ten best times are kept under "
    u"&quot;Best Times&quot;.</p>"
    u"<p><i>Tip:</i> free a row early&hellip; an empty row is worth more than any single "
    u"card.</p>"
    u"<p>&copy; 2026 Patiora &bull; caf&#233; edition</p>";

using InitViewer = BOOL(WINAPI*)(HINSTANCE);

// Creating the viewer fails unless its library has registered the window class, which the function
// at ordinal 1 does. The library stays loaded on success, because the window procedure of that
// class lives in it.
bool ViewerAvailable() {
    HMODULE library = LoadLibraryW(u"Htmlview.dll");
    if (!library) {
        return false;
    }
    auto init = reinterpret_cast<InitViewer>(
        reinterpret_cast<void (*)()>(GetProcAddress(library, MAKEINTRESOURCEW(1))));
    return init && init(GetModuleHandleW(nullptr));
}

struct PageState {
    DialogTitle title;
};

// Null for messages that come before WM_INITDIALOG has stored the pointer.
PageState* StateOf(HWND dialog) {
    return reinterpret_cast<PageState*>(GetWindowLongW(dialog, DWL_USER));
}

// Gives the viewer everything below the title's rule. At 96 dpi the rule ends at 25, so a client
// height of 268 leaves 243.
void PlaceViewer(HWND dialog, const PageState& state) {
    RECT client{};
    GetClientRect(dialog, &client);
    const int top = state.title.Bottom();
    MoveWindow(GetDlgItem(dialog, kViewer), 0, top, client.right, client.bottom - top, TRUE);
}

// The window is created with no size, so PlaceViewer must follow. The title must be attached
// before this, or the viewer would start at the top and cover it.
void OpenViewer(HWND dialog, const PageState& state) {
    HWND viewer =
        CreateWindowExW(0, WC_HTML, nullptr, WS_CHILD | WS_VISIBLE | WS_TABSTOP, 0, 0, 0, 0, dialog,
                        reinterpret_cast<HMENU>(kViewer), GetModuleHandleW(nullptr), nullptr);
    PlaceViewer(dialog, state);
    SendMessageW(viewer, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(u""));
    SendMessageW(viewer, DTM_ENABLECONTEXTMENU, 0, TRUE);
    // The message takes null-terminated text, which a string_view does not promise, hence the
    // copy. FALSE marks the text as markup rather than plain text.
    const std::u16string markup(kMarkup);
    SendMessageW(viewer, DTM_ADDTEXTW, FALSE, reinterpret_cast<LPARAM>(markup.c_str()));
    // Tells the viewer that no more text follows, so it can finish the page.
    SendMessageW(viewer, DTM_ENDOFSOURCE, 0, 0);
    SetFocus(viewer);
}

INT_PTR CALLBACK PageProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    PageState* state = StateOf(dialog);
    switch (message) {
        case WM_INITDIALOG:
            state = reinterpret_cast<PageState*>(lParam);
            SetWindowLongW(dialog, DWL_USER, lParam);
            // The resizing here can send WM_SIZE while the state is stored but the viewer does not
            // exist yet. OpenViewer places the viewer again afterwards, so nothing depends on that
            // early call.
            MakeFullScreen(dialog, kRulesBar, false);
            state->title.Attach(dialog, kTitle);
            OpenViewer(dialog, *state);
            return FALSE;  // the viewer has the focus
        case WM_SIZE:
            if (state) {
                PlaceViewer(dialog, *state);
            }
            return TRUE;
        case WM_PAINT: {
            PAINTSTRUCT paint;
            HDC dc = BeginPaint(dialog, &paint);
            if (state) {
                state->title.PaintRule(dc);
            }
            EndPaint(dialog, &paint);
            return TRUE;
        }
        case WM_CTLCOLORSTATIC:
            if (state) {
                return reinterpret_cast<INT_PTR>(state->title.Colour(
                    reinterpret_cast<HWND>(lParam), reinterpret_cast<HDC>(wParam)));
            }
            return FALSE;
        case WM_COMMAND:
            if (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL) {
                EndDialog(dialog, LOWORD(wParam));
                return TRUE;
            }
            return FALSE;
        default:
            return FALSE;
    }
}

}  // namespace

INT_PTR ShowRulesPage(HWND owner) {
    LPCDLGTEMPLATEW dialogTemplate = DialogTemplate(kRulesDialog);
    // The viewer is checked before the dialog opens, so a device without it gets -1 and not an
    // empty page.
    if (!dialogTemplate || !ViewerAvailable()) {
        return -1;
    }
    PageState state;
    return DialogBoxIndirectParamW(GetModuleHandleW(nullptr), dialogTemplate, owner, PageProc,
                                   reinterpret_cast<LPARAM>(&state));
}

}  // namespace gallery
