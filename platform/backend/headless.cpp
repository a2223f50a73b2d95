// The headless backend: a virtual clock, input from the test, the screen only in memory.
#include "device/headless.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <deque>

#include "backend/backends.h"
#include "ce/resources.h"
#include "controls/classes.h"
#include "core/backend.h"
#include "core/window_tree.h"
#include "device/device.h"
#include "gdi/surface.h"

namespace ce::backend {
namespace {

// 2026-03-14 09:26:53 UTC.
constexpr std::int64_t kDefaultUtcStart = 1773480413000;

// Time moves here only when something moves it: Sleep, Wait, or Advance from outside. In a run
// started by RunProgram, Wait is also where the script is played, one action per call, so the
// program's own message loop drives the test.
class Headless final : public core::Backend {
  public:
    std::uint64_t now = 0;
    std::uint64_t target = 0;  // where Advance wants the clock during a program run
    // The wall clock is this start plus `now`, so moving the virtual clock moves both.
    std::int64_t utcStart = kDefaultUtcStart;
    int localOffset = 0;
    int beeps = 0;
    int raises = 0;

    bool running = false;  // inside RunProgram
    int depth = 0;         // RunProgram inside a step of another (a second copy starting)
    std::deque<std::function<void()>> steps;
    int closesSent = 0;

    std::uint64_t NowMs() override { return now; }
    std::int64_t UtcNowMs() override { return utcStart + static_cast<std::int64_t>(now); }
    int LocalOffsetMinutes() override { return localOffset; }
    void Poll() override {}
    // Returns at once with the clock moved on; this can carry `now` past `target`.
    void Sleep(DWORD ms) override { now += ms; }
    void Beep() override { ++beeps; }
    void Raise() override { ++raises; }
    void ShowBusy(bool shown) override { busy = shown; }
    bool busy = false;

    // Each call in a scripted run does one thing and returns, so that the caller can handle what
    // it caused before the next. Time still owed to Advance is spent first, then the next step
    // runs, and only then is the program closed.
    void Wait(std::uint64_t untilMs) override {
        if (!running) {
            // Nothing scripted (a headless process on its own): wait as a device does, for
            // another process, a signal or the next timer, and let the clock follow real time.
            int timeout = 100;
            // Waits at most 100 ms at a time: with `now` at 1000, a timer at 1030 gives 30 and one
            // at 5000 gives 100.
            if (untilMs > now) {
                timeout = static_cast<int>(std::min<std::uint64_t>(untilMs - now, 100));
            }
            const auto start = std::chrono::steady_clock::now();
            WaitForHost(-1, timeout);
            now += static_cast<std::uint64_t>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                                  std::chrono::steady_clock::now() - start)
                                                  .count());
            return;
        }
        WaitForHost(-1, 0);  // a scripted run answers other processes too
        // Stops at a timer on the way to the target. With `now` 100, `target` 500 and `untilMs`
        // 250, the clock goes to 250, and to 500 on a later call if no other timer comes between.
        if (now < target) {
            now = (untilMs > now && untilMs < target) ? untilMs : target;
            return;
        }
        if (!steps.empty()) {
            // Taken off the queue before it runs: the step may come back into Wait through a
            // nested message loop, or start another RunProgram, which replaces the queue.
            std::function<void()> step = std::move(steps.front());
            steps.pop_front();
            step();
            return;
        }
        // Out of steps: close the program as its user would, then insist.
        if (depth == 1 && closesSent++ == 0 && core::MainTopLevelWindow()) {
            // Sent once, and only for the outermost run. A nested run, a program without a main
            // window, or a further call after this one gets the quit message instead.
            PostMessageW(core::MainTopLevelWindow(), WM_CLOSE, 0, 0);
        } else {
            PostQuitMessage(-1);
        }
    }
};

// Does not own the backend: MakeHeadless sets it while handing ownership to its caller, and the
// latest one made counts.
Headless* current = nullptr;

Headless& State() {
    if (!current) {
        core::CurrentBackend();  // makes the headless backend when none is chosen
    }
    if (!current) {
        std::fprintf(stderr, "%s: the headless device is not in use\n", device::ProgramName());
        std::abort();
    }
    return *current;
}

std::filesystem::path& RootFolder() {
    static std::filesystem::path root;
    return root;
}

// One temporary device folder per process, removed when it ends.
const std::filesystem::path& ScratchFolder() {
    static const std::filesystem::path folder = [] {
        // An array rather than a pointer to a literal, because mkdtemp writes the chosen name over
        // the X's.
        char pattern[] = "/tmp/ce-headless-XXXXXX";
        if (!mkdtemp(pattern)) {
            std::fprintf(stderr, "%s: cannot make a device folder in /tmp\n",
                         device::ProgramName());
            std::abort();
        }
        return std::filesystem::path(pattern);
    }();
    // Registered once the path is made, so that the handler runs before the path is destroyed.
    static const bool removedAtExit = [] {
        return std::atexit([] {
                   std::error_code ignored;
                   std::filesystem::remove_all(folder, ignored);
               }) == 0;
    }();
    (void)removedAtExit;
    return folder;
}

// Set by RunUntilIdle when it takes WM_QUIT, and cleared by Start. The result of RunProgram does
// not pass through these two.
bool quitReceived = false;
int exitCode = 0;

// The character a key press gives, 0 for none. Control with a letter gives its control code, so
// Ctrl+C is 67 - 65 + 1 = 3; without modifiers the same key gives 'c'. Shift changes letters only.
char16_t TypedBy(WORD key) {
    const bool control = GetAsyncKeyState(VK_CONTROL) < 0;
    const bool shift = GetAsyncKeyState(VK_SHIFT) < 0;
    if (key >= 'A' && key <= 'Z') {
        return control ? static_cast<char16_t>(key - 'A' + 1)
                       : static_cast<char16_t>(shift ? key : key - 'A' + 'a');
    }
    if (control) {
        return 0;
    }
    if (key >= '0' && key <= '9') {
        return key;
    }
    switch (key) {
        case VK_SPACE:
            return u' ';
        case VK_RETURN:
            return u'\r';
        case VK_BACK:
            return 8;
        case VK_TAB:
            return u'\t';
        case VK_ESCAPE:
            return 27;
        default:
            return 0;
    }
}

void Push(core::InputEvent::Kind kind, int x, int y, WORD key = 0, char16_t text = 0) {
    core::InputEvent e;
    e.kind = kind;
    e.x = x;
    e.y = y;
    e.key = key;
    e.text = text;
    core::PushInput(e);
}

}  // namespace

std::unique_ptr<core::Backend> MakeHeadless() {
    auto backend = std::make_unique<Headless>();
    current = backend.get();
    return backend;
}

}  // namespace ce::backend

namespace ce::headless {

using backend::State;

// Gives a fresh device: a new backend starts with its clock and counters at zero, and an earlier
// quit is forgotten. An empty `root` stands for the process's scratch folder; an unknown profile
// ends the process.
void Start(std::string_view profile, const std::filesystem::path& root) {
    const device::Profile* p = device::FindProfile(profile);
    if (!p) {
        std::fprintf(stderr, "%s: unknown profile \"%.*s\"\n", device::ProgramName(),
                     static_cast<int>(profile.size()), profile.data());
        std::abort();
    }
    core::ResetWindowManager();
    std::filesystem::path folder = root.empty() ? backend::ScratchFolder() : root;
    std::filesystem::create_directories(folder);
    backend::RootFolder() = folder;
    device::ConfigureForTesting(*p, folder);
    core::SetBackend(backend::MakeHeadless());
    gdi::ResizeScreen(p->width, p->height);
    controls::RegisterControlClasses();  // the standard controls are there, as on the device
    backend::quitReceived = false;
    backend::exitCode = 0;
}

const std::filesystem::path& Root() {
    return backend::RootFolder();
}

void StylusDown(int x, int y) {
    backend::Push(core::InputEvent::Kind::StylusDown, x, y);
}
void StylusMove(int x, int y) {
    backend::Push(core::InputEvent::Kind::StylusMove, x, y);
}
void StylusUp(int x, int y) {
    backend::Push(core::InputEvent::Kind::StylusUp, x, y);
}

void Tap(int x, int y) {
    StylusDown(x, y);
    StylusUp(x, y);
}

void Drag(int fromX, int fromY, int toX, int toY, int steps) {
    StylusDown(fromX, fromY);
    // At least one move, which also keeps the division below from dividing by zero.
    steps = std::max(steps, 1);
    for (int i = 1; i <= steps; ++i) {
        // Multiplies before dividing, so the last move lands exactly on the end point: 0 to 10 in
        // 3 steps gives 3, 6, 10.
        StylusMove(fromX + (toX - fromX) * i / steps, fromY + (toY - fromY) * i / steps);
    }
    StylusUp(toX, toY);
}

void KeyDown(WORD key, char16_t typed) {
    // Modifiers count from the moment they are pressed, for the characters of later keys.
    backend::Push(core::InputEvent::Kind::KeyDown, 0, 0, key,
                  typed ? typed : backend::TypedBy(key));
}

void KeyUp(WORD key) {
    backend::Push(core::InputEvent::Kind::KeyUp, 0, 0, key);
}

void Key(WORD key) {
    KeyDown(key);
    KeyUp(key);
}

void Type(std::u16string_view text) {
    for (char16_t c : text) {
        WORD key = 0;
        if ((c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z')) {
            // Clearing bit 0x20 gives the upper-case letter, which is the key code: 'a' (0x61)
            // becomes 0x41.
            key = static_cast<WORD>(c & ~0x20);
        } else if ((c >= u'0' && c <= u'9') || c == u' ') {
            key = c;
        }
        if (key) {
            // The character is passed along, so its case comes from the text and not from the
            // Shift state.
            KeyDown(key, c);
            KeyUp(key);
        } else {
            backend::Push(core::InputEvent::Kind::Char, 0, 0, 0, c);
        }
    }
}

void HostFocus(bool focused) {
    backend::Push(
        focused ? core::InputEvent::Kind::HostActivated : core::InputEvent::Kind::HostDeactivated,
        0, 0);
}

// Inside RunProgram this only books the time, and the following Wait calls spend it after the step
// has returned. Outside a run it moves the clock and dispatches messages itself before returning.
void Advance(DWORD ms) {
    backend::Headless& s = State();
    if (s.running) {
        // Calls in one step add up: two of 100 ms move the target by 200. The maximum makes the
        // time count from `now` when the clock has already passed the old target.
        s.target = std::max(s.target, s.now) + ms;
        return;
    }
    const std::uint64_t target = s.now + ms;
    // Messages already queued are handled first, as they may set timers that the loop must stop
    // at.
    RunUntilIdle();
    while (s.now < target && !backend::quitReceived) {
        const std::uint64_t due = core::NextTimerDueMs();
        // Goes from timer to timer: from 0 to 100 with one due at 30, the clock stops at 30 and
        // then at 100. A quit ends the loop early, short of the target.
        s.now = (due > s.now && due < target) ? due : target;
        RunUntilIdle();
    }
}

DWORD Now() {
    return static_cast<DWORD>(State().now);
}

void SetSystemTime(const SYSTEMTIME& utc) {
    FILETIME ft;
    if (SystemTimeToFileTime(&utc, &ft)) {
        // A FILETIME counts 100 ns units from 1601, so dividing by 10000 gives milliseconds, and
        // the constant moves the origin to 1970. Taking off `now` makes UtcNowMs answer the given
        // time at this moment. A time that cannot be converted changes nothing.
        const std::uint64_t value = (std::uint64_t{ft.dwHighDateTime} << 32) | ft.dwLowDateTime;
        State().utcStart = static_cast<std::int64_t>(value / 10000) - 11644473600000 -
                           static_cast<std::int64_t>(State().now);
    }
}

void SetLocalOffsetMinutes(int minutes) {
    State().localOffset = minutes;
}

void RunUntilIdle() {
    // A window that never validates would repaint forever; no test should wait for that.
    constexpr int kLimit = 1000000;
    MSG m;
    for (int n = 0; n < kLimit; ++n) {
        if (!PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE)) {
            return;
        }
        // PeekMessageW hands over WM_QUIT like any other message, so it must be caught here before
        // dispatching.
        if (m.message == WM_QUIT) {
            backend::quitReceived = true;
            backend::exitCode = static_cast<int>(m.wParam);
            return;
        }
        TranslateMessage(&m);
        DispatchMessageW(&m);
    }
    std::fprintf(stderr, "%s: the message loop never became idle\n", device::ProgramName());
    std::abort();
}

bool QuitReceived() {
    return backend::quitReceived;
}
int ExitCode() {
    return backend::exitCode;
}

// Calls the entry point directly and returns when it does; the steps run from Wait whenever the
// program has nothing to do. Steps left over when it returns early are dropped.
int RunProgram(EntryPoint entry, std::vector<std::function<void()>> steps) {
    backend::Headless& s = State();
    // A run inside a step of another keeps the outer run's script for when it returns.
    const bool wasRunning = s.running;
    std::deque<std::function<void()>> outerSteps = std::move(s.steps);
    const int outerCloses = s.closesSent;
    s.running = true;
    ++s.depth;
    s.target = std::max(s.target, s.now);
    s.steps.assign(steps.begin(), steps.end());
    s.closesSent = 0;
    static char16_t commandLine[] = u"";
    const int result = entry(GetModuleHandleW(nullptr), nullptr, commandLine, SW_SHOW);
    --s.depth;
    // The outer script goes on where it was. The clock and `target` are not put back, so time
    // spent in the inner run has passed for the outer one too.
    s.running = wasRunning;
    s.steps = std::move(outerSteps);
    s.closesSent = outerCloses;
    return result;
}

const gdi::Surface& Screen() {
    return gdi::ScreenSurface();
}

std::uint32_t Pixel(int x, int y) {
    const gdi::Surface& s = gdi::ScreenSurface();
    // A point outside the screen answers 0, the same as a black pixel.
    if (x < 0 || y < 0 || x >= s.width || y >= s.height) {
        return 0;
    }
    return s.Row(y)[x] & 0xFFFFFF;
}

bool SavePng(const std::filesystem::path& file) {
    return SavePng(gdi::ScreenSurface(), file);
}

int Beeps() {
    return State().beeps;
}
int Raises() {
    return State().raises;
}
bool BusyShown() {
    return State().busy;
}

}  // namespace ce::headless
