/*
 * Runs the real main window on a headless device and lets tests act on it and read it back.
 * StartDevice comes first, giving a newly installed device; stored preferences follow, and Run
 * then starts the program and hands over the steps. Inside the steps, the helpers reach the window
 * through MainWindow::Instance() and work by messages, drags and direct reads of its game and
 * controls. Helpers that look for a message box or a dialog frame give null or empty text when
 * there is none, so a step can also test for its absence.
 */
#include "program_driver.h"

#include <cstdlib>

#include "app/install_record.h"
#include "ce/registry.h"
#include "ce/window.h"
#include "device/headless.h"
#include "device/installer.h"
#include "device/program.h"
#include "device/registry_session.h"
#include "field/game_field.h"
#include "resources/ids.h"

namespace app::testing {

namespace fs = std::filesystem;
namespace headless = ce::headless;

namespace {

const ce::device::ProgramInfo kInstall = {"patiora-test", "qvga", kInstallRecordKey,
                                          kInstallFolder};

// RunProgram takes a plain entry point without room for a build choice, so each variant has its
// own function.
int WINAPI QvgaEntry(HINSTANCE instance, HINSTANCE, LPWSTR, int show) {
    return RunMainWindow(instance, show, BuildVariant{false});
}
int WINAPI VgaEntry(HINSTANCE instance, HINSTANCE, LPWSTR, int show) {
    return RunMainWindow(instance, show, BuildVariant{true});
}

}  // namespace

// Gives nullopt both when the key is absent and when the value cannot be read.
std::optional<std::vector<std::uint8_t>> Value(std::u16string_view path, std::u16string_view name) {
    HKEY key = nullptr;
    // A string_view need not end in a null character, which the registry call requires, hence the
    // copy.
    const std::u16string subKey(path);
    if (RegOpenKeyExW(HKEY_CURRENT_USER, subKey.c_str(), 0, 0, &key) != ERROR_SUCCESS) {
        return std::nullopt;
    }
    std::vector<std::uint8_t> bytes(1024);
    // Goes in as the capacity and comes back as the value's length. A value over 1024 bytes fails
    // the query and so yields nullopt.
    DWORD size = static_cast<DWORD>(bytes.size());
    DWORD type = 0;
    const std::u16string valueName(name);
    const LONG result =
        RegQueryValueExW(key, valueName.c_str(), nullptr, &type, bytes.data(), &size);
    RegCloseKey(key);
    if (result != ERROR_SUCCESS) {
        return std::nullopt;
    }
    bytes.resize(size);
    return bytes;
}

void SetValue(std::u16string_view path, std::u16string_view name, DWORD type,
              const std::vector<std::uint8_t>& bytes) {
    HKEY key = nullptr;
    const std::u16string subKey(path);
    // A failure here returns from SetValue alone; the caller carries on.
    ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, subKey.c_str(), 0, u"appData",
                              REG_OPTION_NON_VOLATILE, 0, nullptr, &key, nullptr),
              ERROR_SUCCESS);
    const std::u16string valueName(name);
    RegSetValueExW(key, valueName.c_str(), 0, type, bytes.data(), static_cast<DWORD>(bytes.size()));
    RegCloseKey(key);
}

void StorePreferences(
    std::initializer_list<std::pair<std::u16string_view, std::vector<std::uint8_t>>> values) {
    // Written first, so a caller that passes its own "failed" value overrides it.
    SetValue(kPrefs, u"failed", REG_BINARY, {0});
    for (const auto& [name, bytes] : values) {
        // The type follows from the length: {0} is stored as REG_BINARY, four bytes as REG_DWORD
        // with the lowest byte first. For four bytes of another type, call SetValue directly.
        SetValue(kPrefs, name, bytes.size() == 4 ? REG_DWORD : REG_BINARY, bytes);
    }
}

std::u16string WindowText(HWND window) {
    // Longer text is cut to 63 characters and the terminator.
    WCHAR text[64] = {};
    const int length = GetWindowTextW(window, text, 64);
    return std::u16string(text, static_cast<std::size_t>(std::max(length, 0)));
}

// Sent, so the command has been carried out on return. One that opens a modal box or dialog should
// be posted instead, or the step would wait for it to close.
void Command(int id) {
    SendMessageW(MainWindow::Instance()->Hwnd(), WM_COMMAND, static_cast<WPARAM>(id), 0);
}

// Searches depth first and leaves out root itself; if an id occurs twice, the first one met in
// that order is returned.
HWND FindControl(HWND root, int id) {
    for (HWND child = GetWindow(root, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        if (GetDlgCtrlID(child) == id) {
            return child;
        }
        if (HWND found = FindControl(child, id)) {
            return found;
        }
    }
    return nullptr;
}

void ProgramTest::StartDevice(std::string_view profile) {
    ASSERT_FALSE(root_.Path().empty());
    // Closed before the device changes, so that the previous device's database is not still open
    // for the new one.
    ce::registry::CloseDatabase();
    // A device folder of its own each time: nothing is left from the previous one.
    static int devices = 0;
    // The counter is shared by all tests of the process: a "qvga" device gets qvga-1, the next one
    // qvga-2.
    headless::Start(profile,
                    root_.Path() / (std::string(profile) + "-" + std::to_string(++devices)));
    std::error_code error;
    const fs::path executable = fs::read_symlink("/proc/self/exe", error);
    ASSERT_TRUE(
        ce::backend::InstallIfNeeded(kInstall, ce::backend::DefaultSkinSources(executable)));
}

void ProgramTest::TearDown() {
    ce::registry::CloseDatabase();
    headless::Start();
}

// vgaBuild picks the program variant; the device's own profile was chosen in StartDevice.
int ProgramTest::Run(std::vector<Step> steps, bool vgaBuild) {
    return headless::RunProgram(vgaBuild ? &VgaEntry : &QvgaEntry, std::move(steps));
}

// Valid while the window exists, so call it inside a step and do not keep the reference beyond the
// run.
MainWindow& ProgramTest::Main() {
    MainWindow* window = MainWindow::Instance();
    EXPECT_NE(window, nullptr);
    return *window;
}

engine::SolitaireGame& ProgramTest::Game() {
    return *Main().Game();
}

HWND ProgramTest::TheBox() {
    return FindWindowW(u"MessageBox", nullptr);
}

std::u16string ProgramTest::BoxCaption() {
    HWND box = TheBox();
    if (!box) {
        return {};
    }
    WCHAR caption[64] = {};
    const int length = GetWindowTextW(box, caption, 64);
    return std::u16string(caption, static_cast<std::size_t>(length));
}

HWND ProgramTest::TheFrame() {
    HWND active = GetActiveWindow();
    MainWindow* main = MainWindow::Instance();
    // A frame is told by its title control, so the main window and other active windows without
    // one are passed over.
    if (!active || (main && active == main->Hwnd()) ||
        !GetDlgItem(active, resource_ids::IDC_FRAME_TITLE)) {
        return nullptr;
    }
    return active;
}

std::u16string ProgramTest::FrameTitle() {
    HWND frame = TheFrame();
    if (!frame) {
        return {};
    }
    WCHAR title[128] = {};
    const int length = GetWindowTextW(GetDlgItem(frame, resource_ids::IDC_FRAME_TITLE), title, 128);
    return std::u16string(title, static_cast<std::size_t>(length));
}

// Posted, so the effect shows in the next step; without a frame nothing happens.
void ProgramTest::FrameCommand(UINT id) {
    if (HWND frame = TheFrame()) {
        PostMessageW(frame, WM_COMMAND, id, 0);
    }
}

POINT ProgramTest::SpotOnScreen(std::uint16_t pile, std::uint16_t card) {
    field::GameField& field = *Main().Field();
    const auto& spots = field.Navigator().Spots();
    const field::HotSpot* chosen = nullptr;
    for (const field::HotSpot& spot : spots) {
        if (spot.pile != pile) {
            continue;
        }
        if (card == field::kNone || spot.card == card) {
            chosen = &spot;  // with kNone the last spot of the pile: its top card
        }
    }
    EXPECT_NE(chosen, nullptr) << "pile " << pile << " card " << card;
    if (!chosen) {
        return {};
    }
    // The middle of the visible part, so a partly covered card is hit where it shows: x from 10 to
    // 50 and y from 20 to 28 give (30, 24).
    const RECT& r = chosen->visible;
    POINT point{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    // Spots are in the field's client coordinates, while Drag is given screen coordinates.
    ClientToScreen(field.Hwnd(), &point);
    return point;
}

void ProgramTest::DragMove(const engine::FoundMove& move) {
    const engine::CardState& card = Game().Card(move.source);
    const POINT from = SpotOnScreen(card.pile, static_cast<std::uint16_t>(card.position));
    // Dropping on the destination's last spot aims at its top card.
    const POINT to = SpotOnScreen(move.destination, field::kNone);
    headless::Drag(from.x, from.y, to.x, to.y);
}

engine::FoundMove ProgramTest::FirstMove() {
    engine::FoundMove move;
    // Having no move fails the test but still returns a default-constructed one.
    EXPECT_TRUE(Game().FindMove(0, false, move));
    return move;
}

std::vector<std::uint8_t> ProgramTest::GameRecord() {
    return Game().SavedRecord(0);
}

}  // namespace app::testing
