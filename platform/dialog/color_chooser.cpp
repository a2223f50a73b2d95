// ChooseColorW: a full-screen modal chooser with the basic and the custom colours, run in the
// dialogs' nested message loop while its owner is disabled.
#include <algorithm>
#include <array>

#include "ce/color_dialog.h"
#include "ce/errors.h"
#include "ce/font.h"
#include "ce/gdi.h"
#include "ce/shell.h"
#include "ce/window.h"
#include "device/device.h"
#include "dialog/box_paint.h"
#include "dialog/color_layout.h"
#include "dialog/modal_loop.h"
#include "gdi/surface.h"

namespace ce::chooser {
namespace {

using dialog::Fill;
using dialog::Frame;

constexpr char16_t kClassName[] = u"ColorChooser";
constexpr COLORREF kWhite = RGB(0xFF, 0xFF, 0xFF);
constexpr COLORREF kBlack = RGB(0, 0, 0);
constexpr COLORREF kSwatchEdge = RGB(0x80, 0x80, 0x80);
// The two values equal IDOK and IDCANCEL, so WM_COMMAND can compare its id with them directly;
// Chooser::pressed holds them too.
constexpr WPARAM kOk = 1;
constexpr WPARAM kCancel = 2;

// The order is the Tab order: Key turns the value into an index, so its array there has to match.
enum class Focus { Grid, Ok, Cancel };

// Lives on ChooseColorW's stack and is reached by the window through GWL_USERDATA, so the window
// has to be gone before that function returns.
struct Chooser {
    ChooserLayout layout;
    // A copy of the caller's colours, shown and picked from but not written back.
    std::array<COLORREF, kCustomCount> custom{};
    COLORREF colour = kBlack;  // the colour OK answers
    int selected = -1;         // the cell of that colour, -1 when it is none of them
    int cursor = 0;            // the cell the arrow keys start from
    Focus focus = Focus::Grid;
    int pressed = -1;  // the button (kOk, kCancel) the stylus went down on
    // Whether the stylus is over the pressed button now; sliding off lifts the button, sliding
    // back presses it again.
    bool pressedIn = false;
    // Ends the modal loop; confirmed counts only once this is set.
    bool done = false;
    bool confirmed = false;
    HFONT font = nullptr;
    HFONT titleFont = nullptr;
};

// Null until WM_NCCREATE has stored the pointer.
Chooser* StateOf(HWND window) {
    return reinterpret_cast<Chooser*>(GetWindowLongW(window, GWL_USERDATA));
}

// Cells are numbered through both groups, basic colours first, so cell kBasicCount is custom
// colour 0. The index has to lie within 0 to kCellCount - 1.
COLORREF CellColour(const Chooser& c, int cell) {
    return cell < kBasicCount ? BasicColours()[static_cast<std::size_t>(cell)]
                              : c.custom[static_cast<std::size_t>(cell - kBasicCount)];
}

// The first cell of `colour`, basic ones before custom ones; -1 for none.
int CellOf(const Chooser& c, COLORREF colour) {
    for (int i = 0; i < kCellCount; ++i) {
        if (CellColour(c, i) == colour) {
            return i;
        }
    }
    return -1;
}

void Label(HDC dc, const RECT& r, const char16_t* text, UINT format = DT_LEFT) {
    // DrawTextW takes a rectangle it may change, so it gets a copy and the layout stays as it is.
    RECT box = r;
    DrawTextW(dc, text, -1, &box, format | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
}

void PaintButton(HDC dc, const Chooser& c, WPARAM id) {
    const RECT& r = id == kOk ? c.layout.ok : c.layout.cancel;
    const bool down = c.pressed == static_cast<int>(id) && c.pressedIn;
    const Focus mine = id == kOk ? Focus::Ok : Focus::Cancel;
    // The button Enter presses has the heavier frame.
    const bool isDefault = c.focus == mine || (id == kOk && c.focus == Focus::Grid);
    Fill(dc, r, down ? GetSysColor(COLOR_HIGHLIGHT) : kWhite);
    Frame(dc, r, isDefault ? 2 * c.layout.line : c.layout.line, kBlack);
    SetTextColor(dc, down ? GetSysColor(COLOR_HIGHLIGHTTEXT) : kBlack);
    Label(dc, r, id == kOk ? u"OK" : u"Cancel", DT_CENTER);
}

void PaintCells(HDC dc, const Chooser& c) {
    const int line = c.layout.line;
    // All swatches come before the marks, because a mark reaches outside its cell and a neighbour
    // painted later could cover it.
    for (int i = 0; i < kCellCount; ++i) {
        const RECT& r = c.layout.cells[static_cast<std::size_t>(i)];
        Fill(dc, r, CellColour(c, i));
        Frame(dc, r, line, kSwatchEdge);
    }
    if (c.selected >= 0) {
        RECT mark = c.layout.cells[static_cast<std::size_t>(c.selected)];
        // With a line of 1, a cell from 10 to 30 gets a black ring from 8 to 32 and a white one
        // from 9 to 31, so the mark stands out against both light and dark swatches.
        InflateRect(&mark, 2 * line, 2 * line);
        Frame(dc, mark, line, kBlack);
        InflateRect(&mark, -line, -line);
        Frame(dc, mark, line, kWhite);
    }
    // Select moves cursor and selected together, so they differ only at the start, when the
    // initial colour is in no cell: the cursor then waits on cell 0 with nothing selected.
    if (c.focus == Focus::Grid && c.cursor != c.selected) {
        RECT mark = c.layout.cells[static_cast<std::size_t>(c.cursor)];
        InflateRect(&mark, 2 * line, 2 * line);
        Frame(dc, mark, line, GetSysColor(COLOR_HIGHLIGHT));
    }
}

void Paint(HWND window, Chooser& c) {
    PAINTSTRUCT ps{};
    HDC dc = BeginPaint(window, &ps);
    if (!dc) {
        return;
    }
    RECT client{};
    GetClientRect(window, &client);
    // Covers the whole client area, which is why WM_ERASEBKGND can claim the work is done.
    Fill(dc, client, kWhite);
    SetBkMode(dc, TRANSPARENT);

    HGDIOBJ oldFont = SelectObject(dc, c.titleFont);
    SetTextColor(dc, GetSysColor(COLOR_ACTIVECAPTION));
    Label(dc, c.layout.title, u"Color");
    Fill(dc, RECT{0, c.layout.ruleY, client.right, c.layout.ruleY + c.layout.line}, kBlack);

    SelectObject(dc, c.font);
    SetTextColor(dc, kBlack);
    Label(dc, c.layout.basicLabel, u"Basic colors:");
    Label(dc, c.layout.customLabel, u"Custom colors:");
    PaintCells(dc, c);

    Label(dc, c.layout.previewLabel, u"Color:");
    Fill(dc, c.layout.preview, c.colour);
    Frame(dc, c.layout.preview, c.layout.line, kBlack);
    PaintButton(dc, c, kOk);
    PaintButton(dc, c, kCancel);
    // The device context must let go of the chooser's font, which ChooseColorW deletes later.
    SelectObject(dc, oldFont);
    EndPaint(window, &ps);
}

void Select(HWND window, Chooser& c, int cell) {
    // The clamp makes Left on the first cell and Right on the last stay where they are; elsewhere
    // they run on into the neighbouring row.
    c.cursor = std::clamp(cell, 0, kCellCount - 1);
    c.selected = c.cursor;
    c.colour = CellColour(c, c.selected);
    c.focus = Focus::Grid;
    InvalidateRect(window, nullptr, FALSE);
}

// The first answer stands: a WM_CLOSE that arrives after OK does not turn it into a cancel.
void Finish(Chooser& c, bool confirmed) {
    if (!c.done) {
        c.done = true;
        c.confirmed = confirmed;
    }
}

void Key(HWND window, Chooser& c, WPARAM key) {
    switch (key) {
        case VK_RETURN:
            // Enter confirms from the grid as well as from OK, matching the heavier frame that
            // PaintButton draws.
            Finish(c, c.focus != Focus::Cancel);
            return;
        case VK_ESCAPE:
            Finish(c, false);
            return;
        case VK_TAB: {
            const bool back = GetKeyState(VK_SHIFT) < 0;
            const Focus order[] = {Focus::Grid, Focus::Ok, Focus::Cancel};
            const int at = static_cast<int>(c.focus);
            // Adding 2 modulo 3 is one step back: from Grid, (0 + 2) % 3 gives Cancel, and forward
            // from Cancel, (2 + 1) % 3 gives Grid.
            c.focus = order[(at + (back ? 2 : 1)) % 3];
            InvalidateRect(window, nullptr, FALSE);
            return;
        }
        default:
            break;
    }
    if (c.focus != Focus::Grid) {
        if (key == VK_LEFT || key == VK_RIGHT) {
            // With two buttons, Left and Right both mean the other one.
            c.focus = c.focus == Focus::Ok ? Focus::Cancel : Focus::Ok;
        } else if (key == VK_UP) {
            c.focus = Focus::Grid;
        } else if (key == VK_SPACE) {
            Finish(c, c.focus == Focus::Ok);
            return;
        }
        InvalidateRect(window, nullptr, FALSE);
        return;
    }
    const int rows = kCellCount / kColumns;
    const int row = c.cursor / kColumns;
    switch (key) {
        case VK_LEFT:
            Select(window, c, c.cursor - 1);
            break;
        case VK_RIGHT:
            Select(window, c, c.cursor + 1);
            break;
        case VK_UP:
            // In the top row the same cell is selected again, which matters when the cursor's cell
            // was not selected yet.
            Select(window, c, row > 0 ? c.cursor - kColumns : c.cursor);
            break;
        case VK_DOWN:
            if (row + 1 < rows) {
                Select(window, c, c.cursor + kColumns);
            } else {
                // Down from the last row leaves the grid for OK; the cursor keeps its cell, so Up
                // returns to it.
                c.focus = Focus::Ok;
                InvalidateRect(window, nullptr, FALSE);
            }
            break;
        case VK_SPACE:
            // Needed when no cell is selected at the start: it takes the cursor's cell without
            // moving.
            Select(window, c, c.cursor);
            break;
        default:
            break;
    }
}

POINT ClientPoint(LPARAM lParam) {
    // The casts to SHORT keep the sign: with the stylus captured, a point left of the window
    // arrives as 0xFFFF and has to read as -1, not 65535.
    return POINT{static_cast<SHORT>(LOWORD(static_cast<std::uintptr_t>(lParam))),
                 static_cast<SHORT>(HIWORD(static_cast<std::uintptr_t>(lParam)))};
}

int ButtonAt(const Chooser& c, POINT p) {
    if (PtInRect(&c.layout.ok, p)) {
        return static_cast<int>(kOk);
    }
    return PtInRect(&c.layout.cancel, p) ? static_cast<int>(kCancel) : -1;
}

LRESULT CALLBACK ChooserProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    // The state is stored at the first creation message, which then goes on to DefWindowProcW for
    // the nonzero answer that creation needs. Messages before it find no state and get default
    // handling.
    if (message == WM_NCCREATE) {
        const auto* create = reinterpret_cast<const CREATESTRUCTW*>(lParam);
        SetWindowLongW(window, GWL_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
    }
    Chooser* c = StateOf(window);
    if (!c) {
        return DefWindowProcW(window, message, wParam, lParam);
    }
    switch (message) {
        case WM_ERASEBKGND:
            return 1;
        case WM_PAINT:
            Paint(window, *c);
            return 0;
        case WM_KEYDOWN:
            Key(window, *c, wParam);
            return 0;
        case WM_LBUTTONDOWN: {
            const POINT p = ClientPoint(lParam);
            const int cell = CellAt(c->layout, p);
            // A cell is taken as soon as the stylus touches it, while a button acts when the
            // stylus is lifted over it.
            if (cell >= 0) {
                Select(window, *c, cell);
                return 0;
            }
            c->pressed = ButtonAt(*c, p);
            c->pressedIn = c->pressed >= 0;
            if (c->pressedIn) {
                // Capture keeps the moves and the release coming here even when the stylus leaves
                // the window.
                SetCapture(window);
                InvalidateRect(window, nullptr, FALSE);
            }
            return 0;
        }
        case WM_MOUSEMOVE:
            if (c->pressed >= 0) {
                const bool in = ButtonAt(*c, ClientPoint(lParam)) == c->pressed;
                if (in != c->pressedIn) {
                    c->pressedIn = in;
                    InvalidateRect(window, nullptr, FALSE);
                }
            }
            return 0;
        case WM_LBUTTONUP:
            if (c->pressed >= 0) {
                const int pressed = c->pressed;
                const bool in = ButtonAt(*c, ClientPoint(lParam)) == pressed;
                // Cleared before ReleaseCapture, so that the WM_CAPTURECHANGED it brings finds no
                // press to cancel; the local copies carry the result on.
                c->pressed = -1;
                c->pressedIn = false;
                ReleaseCapture();
                InvalidateRect(window, nullptr, FALSE);
                if (in) {
                    Finish(*c, pressed == static_cast<int>(kOk));
                }
            }
            return 0;
        case WM_CAPTURECHANGED:
            // Capture taken away in mid-press drops the press without an answer.
            if (c->pressed >= 0) {
                c->pressed = -1;
                c->pressedIn = false;
                InvalidateRect(window, nullptr, FALSE);
            }
            return 0;
        case WM_COMMAND:
            // The taskbar's "ok" and a caller's IDOK / IDCANCEL answer like the buttons.
            if (LOWORD(wParam) == kOk || LOWORD(wParam) == kCancel) {
                Finish(*c, LOWORD(wParam) == kOk);
                return 0;
            }
            break;
        case WM_CLOSE:
            // Only marks the answer. DefWindowProcW would destroy the window at once, but
            // ChooseColorW has to enable the owner first.
            Finish(*c, false);
            return 0;
        default:
            break;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

bool RegisterChooserClass() {
    WNDCLASSW existing{};
    if (GetClassInfoW(nullptr, kClassName, &existing)) {
        // The class stays registered between calls. If the name belongs to a class with another
        // procedure, the chooser does not open.
        return existing.lpfnWndProc == ChooserProcedure;
    }
    WNDCLASSW wc{};
    wc.lpfnWndProc = ChooserProcedure;
    wc.lpszClassName = kClassName;
    return RegisterClassW(&wc) != 0;
}

HFONT MakeFont(int dpi, LONG weight) {
    LOGFONTW lf{};
    // 11 pixels at 96 dpi, scaled and rounded to the nearest: 120 dpi gives (1320 + 48) / 96 = 14.
    // The minus sign asks for character height, without internal leading.
    lf.lfHeight = -((11 * dpi + 48) / 96);
    lf.lfWeight = weight;
    lf.lfCharSet = DEFAULT_CHARSET;
    // Six letters and the terminating zero.
    std::char_traits<char16_t>::copy(lf.lfFaceName, u"Tahoma", 7);
    return CreateFontIndirectW(&lf);
}

}  // namespace
}  // namespace ce::chooser

// Runs the whole dialog before it returns: copies the caller's colours into a local Chooser, shows
// the window, loops until Finish is called or the loop ends otherwise, and writes rgbResult only
// after OK.
BOOL ChooseColorW(LPCHOOSECOLORW choice) {
    using namespace ce::chooser;
    if (!choice || choice->lStructSize != sizeof(CHOOSECOLORW) || !choice->lpCustColors) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    if (!RegisterChooserClass()) {
        return FALSE;
    }
    const HWND owner = ce::dialog::TopLevelWindowOf(choice->hwndOwner);

    Chooser c;
    std::copy_n(choice->lpCustColors, kCustomCount, c.custom.begin());
    // The top byte is masked off so that the colour can equal a cell's. Without CC_RGBINIT the
    // chooser starts at black.
    c.colour = (choice->Flags & CC_RGBINIT) ? (choice->rgbResult & 0x00FFFFFF) : kBlack;
    c.selected = CellOf(c, c.colour);
    c.cursor = std::max(c.selected, 0);

    // Like every full-screen dialog, the chooser covers the work area, under the taskbar.
    RECT screen{};
    if (!SystemParametersInfoW(SPI_GETWORKAREA, 0, &screen, 0) || IsRectEmpty(&screen)) {
        const ce::gdi::Surface& surface = ce::gdi::ScreenSurface();
        screen = RECT{0, 0, surface.width, surface.height};
    }
    const int dpi = std::max(ce::device::CurrentProfile().dpi, 1);
    c.layout = LayOutChooser(screen.right - screen.left, screen.bottom - screen.top, dpi);
    c.font = MakeFont(dpi, FW_NORMAL);
    c.titleFont = MakeFont(dpi, FW_BOLD);

    // Created without WS_VISIBLE, so that the owner is disabled before the chooser appears. The
    // last argument reaches ChooserProcedure as lpCreateParams.
    HWND window = CreateWindowExW(0, kClassName, u"Color", WS_POPUP, screen.left, screen.top,
                                  screen.right - screen.left, screen.bottom - screen.top, owner,
                                  nullptr, nullptr, &c);
    if (window) {
        ce::dialog::ModalOwner disabled = ce::dialog::DisableOwner(owner);
        ShowWindow(window, SW_SHOW);
        SetActiveWindow(window);
        SetFocus(window);
        // Ended by the program quitting or the owner going, the chooser answers as Cancel.
        ce::dialog::RunModalLoop(
            window, [&c] { return c.done; }, nullptr);
        // The owner comes back before the chooser goes, so that it is the one activated.
        ce::dialog::ReenableOwner(disabled);
        // The loop can also end because the window is already gone.
        if (IsWindow(window)) {
            ShowWindow(window, SW_HIDE);
            DestroyWindow(window);
        }
        // Steps in only when nothing is active, so a window that took activation meanwhile keeps
        // it.
        if (owner && IsWindow(owner) && IsWindowVisible(owner) && IsWindowEnabled(owner) &&
            !GetActiveWindow()) {
            SetActiveWindow(owner);
        }
    }
    DeleteObject(c.font);
    DeleteObject(c.titleFont);
    if (!window || !c.confirmed) {
        return FALSE;
    }
    choice->rgbResult = c.colour;
    return TRUE;
}
