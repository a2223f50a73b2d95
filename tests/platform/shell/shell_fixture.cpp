/*
 * Runs each shell test on a freshly started headless device and records selected window messages,
 * so a test can act on windows and then ask what they were told. Windows of the class registered
 * in SetUp go through NotingProc, which appends to the one list behind NotesLog; Notes and
 * Commands return filtered copies of it. The list is a function static that outlives a test, so
 * SetUp empties it. The window helpers pump messages until idle after a successful creation, so
 * notes from creation are already in the list when they return.
 */
#include "shell_fixture.h"

#include "device/device.h"

namespace shelltest {
namespace {

LRESULT CALLBACK NotingProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_COMMAND:
        case WM_ENTERMENULOOP:
        case WM_EXITMENULOOP:
        case WM_INITMENUPOPUP:
        case WM_ACTIVATE:
        case WM_VSCROLL:
        case WM_SIZE:
        case WM_KEYDOWN:
        case WM_KEYUP:
            // Recorded before the default handling, so messages that DefWindowProcW sends in turn
            // are listed after the one that caused them.
            NotesLog().push_back({window, message, wParam});
            break;
        default:
            break;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

}  // namespace

std::vector<Note>& NotesLog() {
    static std::vector<Note> notes;
    return notes;
}

void ShellTest::SetUp() {
    ce::headless::Start(SHELL_TEST_PROFILE);
    WNDCLASSW c{};
    c.lpfnWndProc = NotingProc;
    c.lpszClassName = u"Noting";
    c.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
    ASSERT_NE(RegisterClassW(&c), 0);
    NotesLog().clear();
}

void ShellTest::TearDown() {
    ce::headless::Start(SHELL_TEST_PROFILE);  // every window goes
}

HWND ShellTest::MakeWindow(const char16_t* text, DWORD exStyle, HWND owner) {
    RECT work;
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
    // Stops Scale(26) above the bottom of the work area, which leaves a strip as tall as the one
    // BarTop() measures.
    HWND w = CreateWindowExW(exStyle, u"Noting", text, WS_VISIBLE, work.left, work.top,
                             work.right - work.left, work.bottom - work.top - Scale(26), owner,
                             nullptr, nullptr, nullptr);
    ce::headless::RunUntilIdle();
    return w;
}

HWND ShellTest::MakeBar(HWND parent, UINT id, int bitmap, int images, DWORD flags) {
    SHMENUBARINFO info{};
    info.cbSize = 36;
    info.hwndParent = parent;
    info.dwFlags = flags;
    info.nToolBarId = id;
    info.hInstRes = GetModuleHandleW(nullptr);
    info.nBmpId = bitmap;
    info.cBmpImages = images;
    if (!SHCreateMenuBar(&info)) {
        return nullptr;
    }
    ce::headless::RunUntilIdle();
    return info.hwndMB;
}

HWND ShellTest::MakeIconBar(HWND parent) {
    return MakeBar(parent, resource_ids::IDR_ICON_BAR,
                   IsVga() ? resource_ids::IDB_MENU_ICONS_VGA : resource_ids::IDB_MENU_ICONS, 4);
}

std::vector<Note> ShellTest::Notes(UINT message) const {
    std::vector<Note> out;
    for (const Note& n : NotesLog()) {
        if (n.message == message) {
            out.push_back(n);
        }
    }
    return out;
}

std::vector<WORD> ShellTest::Commands() const {
    std::vector<WORD> ids;
    for (const Note& n : Notes(WM_COMMAND)) {
        ids.push_back(LOWORD(n.wParam));
    }
    return ids;
}

void ShellTest::ClearNotes() {
    NotesLog().clear();
}

int ShellTest::Scale(int length) {
    // Adding 48, half of 96, rounds to the nearest pixel for lengths of zero or more: 26 at 131
    // dpi is 3454 / 96, which gives 35.
    return (length * ce::device::CurrentProfile().dpi + 48) / 96;
}

bool ShellTest::IsVga() {
    return ce::device::CurrentProfile().dpi == 192;
}

int ShellTest::Width() {
    return ce::device::CurrentProfile().width;
}

int ShellTest::Height() {
    return ce::device::CurrentProfile().height;
}

}  // namespace shelltest
