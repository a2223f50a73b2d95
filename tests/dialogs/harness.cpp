/*
 * Runs dialogs on a headless device for the tests. StartDevice gives a test a new device folder,
 * starts the profile there and registers the main window's class, so it has to come before
 * RunWithSteps. RunWithSteps hands the body to the fixed-signature Entry through g_body and gets
 * the answer back through g_result, while the steps run whenever the loop is idle. Inside a step
 * the other helpers find windows by class, id or activation and send them input, so they are of
 * use just while the body's windows exist.
 */
#include "harness.h"

#include <optional>
#include <string>

#include "device/registry_session.h"
#include "framework/display_metrics.h"
#include "temp_folder.h"

namespace dialogs_test {
namespace {

// Points at RunWithSteps's own parameter, so it is valid just while RunProgram runs and is null
// again afterwards.
std::function<int()>* g_body = nullptr;
int g_result = 0;

int WINAPI Entry(HINSTANCE, HINSTANCE, LPWSTR, int) {
    g_result = (*g_body)();
    return 0;
}

LRESULT CALLBACK MainProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    return DefWindowProcW(window, message, wParam, lParam);
}

}  // namespace

void StartDevice(const char* profile) {
    // Each test starts on an empty registry in a device folder of its own; the previous test's
    // folder goes.
    static std::optional<test_support::TempFolder> folder;
    // Closing comes first, so that no registry database is open while reset() removes the old
    // folder.
    ce::registry::CloseDatabase();
    folder.reset();
    folder.emplace("dialogs");
    ASSERT_FALSE(folder->Path().empty());
    ce::headless::Start(profile, folder->Path());
    ReadDisplayMetrics();
    WNDCLASSW wc{};
    wc.lpfnWndProc = MainProcedure;
    wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
    wc.lpszClassName = u"TestMain";
    RegisterClassW(&wc);
}

int RunWithSteps(std::function<int()> body, std::vector<std::function<void()>> steps) {
    g_body = &body;
    g_result = 0;
    ce::headless::RunProgram(Entry, std::move(steps));
    g_body = nullptr;
    return g_result;
}

HWND CreateMainWindow() {
    return CreateWindowExW(0, u"TestMain", u"Main", WS_VISIBLE, 0, 0, GetSystemMetrics(SM_CXSCREEN),
                           GetSystemMetrics(SM_CYSCREEN), nullptr, nullptr, nullptr, nullptr);
}

HWND ActiveFrame() {
    return GetActiveWindow();
}

HWND ContentOf(HWND frame) {
    for (HWND child = GetWindow(frame, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        WCHAR name[32] = {};
        GetClassNameW(child, name, 32);
        if (std::u16string_view(name) == u"Dialog") {
            return child;
        }
    }
    return nullptr;
}

void Command(UINT id) {
    // Posted, not sent: the step returns first and the modal loop handles the command afterwards.
    PostMessageW(ActiveFrame(), WM_COMMAND, id, 0);
}

std::u16string TextOf(HWND window) {
    // Holds 1023 characters and the ending null; longer text is cut.
    WCHAR buffer[1024] = {};
    GetWindowTextW(window, buffer, 1024);
    return buffer;
}

std::u16string ItemText(HWND dialog, int id) {
    return TextOf(GetDlgItem(dialog, id));
}

HWND MessageBoxWindow() {
    return FindWindowW(u"MessageBox", nullptr);
}

void AnswerMessageBox(int id) {
    // The box's default button is its first (Yes, OK); Escape answers No or Cancel.
    ce::headless::Key(id == IDYES || id == IDOK ? VK_RETURN : VK_ESCAPE);
}

bool SaveScreen(const std::string& name) {
    const std::filesystem::path folder = PICTURES_DIR;
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    return ce::headless::SavePng(folder / (name + ".png"));
}

RECT ScreenRect(HWND window) {
    RECT rect{};
    GetWindowRect(window, &rect);
    return rect;
}

}  // namespace dialogs_test
