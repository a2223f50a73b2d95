// Two real processes on one device: the second finds the first's window and brings it forward.
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <string>
#include <thread>

#include "ce/windows.h"
#include "child_process.h"
#include "core/instance_link.h"
#include "device/headless.h"
#include "temp_folder.h"

namespace {

namespace headless = ce::headless;
namespace fs = std::filesystem;
using ce::core::InstanceLink::SocketPath;
using namespace std::chrono_literals;

// A child process running the peer program on the headless device in `root`.
class Peer : public test_support::ChildProcess {
  public:
    explicit Peer(const fs::path& root)
        : ChildProcess({PEER_PATH}, {"CE_BACKEND=headless", "CE_DEVICE_ROOT=" + root.string(),
                                     "ASAN_OPTIONS=detect_leaks=0"}) {
        EXPECT_TRUE(Spawned());
    }
};

// A device folder and a runtime folder of this user's session, both private, for one test;
// the processes it starts inherit the runtime folder.
class InstanceLink : public ::testing::Test {
  protected:
    void SetUp() override {
        base_ = folder_.Path();
        ASSERT_FALSE(base_.empty());
        root_ = base_ / "device";
        runtime_ = base_ / "run";
        fs::create_directories(root_);
        fs::create_directories(runtime_);
        fs::permissions(runtime_, fs::perms::owner_all);
        setenv("XDG_RUNTIME_DIR", runtime_.c_str(), 1);
        headless::Start("qvga", root_);
    }
    void TearDown() override { headless::Start("qvga"); }

    const test_support::TempFolder folder_{"instance"};
    fs::path base_;
    fs::path root_;
    fs::path runtime_;
};

// Runs `body` in a child process under another user; its exit code.
int AsAnotherUser(const std::function<int()>& body) {
    const pid_t child = fork();
    if (child == 0) {
        if (setgid(65534) != 0 || setuid(65534) != 0) {
            _exit(100);
        }
        _exit(body());
    }
    int status = -1;
    waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

sockaddr_un UnixAddress(const std::string& path, socklen_t& length) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    path.copy(address.sun_path, sizeof address.sun_path - 1);
    length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + path.size() + 1);
    return address;
}

// A connection to the socket at `path`, or -1.
int Connect(const fs::path& path) {
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    socklen_t length;
    const sockaddr_un address = UnixAddress(path.string(), length);
    if (connect(fd, reinterpret_cast<const sockaddr*>(&address), length) != 0) {
        close(fd);
        return -1;
    }
    return fd;
}

TEST_F(InstanceLink, SecondCopyHandsOverToTheFirst) {
    Peer first(root_);
    ASSERT_EQ(first.Line(), "ready");
    EXPECT_EQ(SocketPath(u"PeerMain").parent_path(), runtime_ / "ce-device");
    EXPECT_EQ(fs::status(runtime_ / "ce-device").permissions(), fs::perms::owner_all);

    // This process, on the same device, sees the first copy's window; on another device not.
    HWND remote = FindWindowW(u"PeerMain", nullptr);
    ASSERT_TRUE(remote);
    EXPECT_EQ(FindWindowW(u"peermain", nullptr), remote) << "class names compare without case";
    EXPECT_TRUE(IsWindow(remote));
    WCHAR name[16];
    EXPECT_EQ(GetClassNameW(remote, name, 16), 8);
    EXPECT_EQ(SendMessageW(remote, WM_USER, 0, 0), 0) << "messages do not cross processes";
    const HWND other = FindWindowW(u"PeerOther", nullptr);
    EXPECT_TRUE(other && other != remote) << "each top-level class is found by its own name";
    EXPECT_EQ(FindWindowW(u"PeerNone", nullptr), nullptr);
    headless::Start("qvga", root_ / "elsewhere");
    EXPECT_EQ(FindWindowW(u"PeerMain", nullptr), nullptr);
    headless::Start("qvga", root_);

    // A process of another user cannot even reach the socket.
    if (geteuid() == 0) {
        const fs::path socketPath = SocketPath(u"PeerMain");
        EXPECT_EQ(AsAnotherUser([&] { return Connect(socketPath) < 0 ? 0 : 1; }), 0);
    }

    Peer second(root_);
    EXPECT_EQ(second.Line(), "found");
    EXPECT_EQ(second.Line(), "handed off");
    EXPECT_EQ(second.Exit(), 0);
    EXPECT_EQ(first.Line(), "raised");

    // Termination closes the first copy the way its user would: WM_CLOSE, then its own quit.
    kill(first.pid(), SIGTERM);
    EXPECT_EQ(first.Exit(), 7);
    EXPECT_FALSE(IsWindow(remote));
    EXPECT_EQ(FindWindowW(u"PeerMain", nullptr), nullptr);
}

TEST_F(InstanceLink, WhatOthersLeaveOrPlantNeverStopsAStart) {
    const fs::path folder = runtime_ / "ce-device";
    struct Case {
        const char* what;
        bool needsRoot;
        std::function<void()> plant;
    };
    const Case cases[] = {
        {"a copy that was killed left its socket and lock", false,
         [&] {
             fs::create_directory(folder);
             fs::permissions(folder, fs::perms::owner_all);
             const fs::path path = SocketPath(u"PeerMain");
             const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
             socklen_t length;
             const sockaddr_un address = UnixAddress(path.string(), length);
             ASSERT_EQ(bind(fd, reinterpret_cast<const sockaddr*>(&address), length), 0);
             close(fd);
             std::ofstream(path.string() + ".lock") << "";
         }},
        {"the folder is open to everyone", false,
         [&] {
             fs::create_directory(folder);
             fs::permissions(folder, fs::perms::all);
         }},
        {"a link stands in place of the folder", false,
         [&] { fs::create_directory_symlink(base_, folder); }},
        {"another user made the folder", true,
         [&] {
             fs::create_directory(folder);
             fs::permissions(folder, fs::perms::owner_all);
             ASSERT_EQ(chown(folder.c_str(), 65534, 65534), 0);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.needsRoot && geteuid() != 0) {
            continue;
        }
        fs::remove_all(folder);
        c.plant();
        Peer first(root_);
        ASSERT_EQ(first.Line(), "ready");
        EXPECT_TRUE(FindWindowW(u"PeerMain", nullptr)) << "the copy is found all the same";
        kill(first.pid(), SIGTERM);
        EXPECT_EQ(first.Exit(), 7);
    }
    fs::remove_all(folder);
}

TEST_F(InstanceLink, ASlowCallerIsDroppedWithoutHoldingTheProgram) {
    Peer first(root_);
    ASSERT_EQ(first.Line(), "ready");
    const int slow = Connect(SocketPath(u"PeerMain"));
    ASSERT_GE(slow, 0);
    const auto start = std::chrono::steady_clock::now();

    // While the slow caller dribbles a byte at a time, another gets its answer at once.
    ASSERT_EQ(send(slow, "p", 1, MSG_NOSIGNAL), 1);
    std::this_thread::sleep_for(50ms);
    const auto askStart = std::chrono::steady_clock::now();
    EXPECT_TRUE(FindWindowW(u"PeerMain", nullptr));
    EXPECT_LT(std::chrono::steady_clock::now() - askStart, 150ms);

    // The slow caller is hung up on once its time is up, however it goes on.
    char reply[8];
    ssize_t got = 1;
    while (got > 0 && std::chrono::steady_clock::now() - start < 3s) {
        (void)!send(slow, "r", 1, MSG_NOSIGNAL);
        timeval tv{0, 50000};
        setsockopt(slow, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
        got = recv(slow, reply, sizeof reply, 0);
        if (got < 0 && errno == EAGAIN) {
            got = 1;
        }
    }
    const auto held = std::chrono::steady_clock::now() - start;
    EXPECT_LE(got, 0);
    EXPECT_GE(held, 150ms);
    EXPECT_LT(held, 500ms);
    close(slow);

    kill(first.pid(), SIGTERM);
    EXPECT_EQ(first.Exit(), 7);
}

// Whether some process of this user listens for the class on this device.
bool NameTaken(std::u16string_view className) {
    const int fd = Connect(SocketPath(className));
    close(fd);
    return fd >= 0;
}

TEST_F(InstanceLink, OnlyAProgramsOwnTopLevelWindowsAreOffered) {
    WNDCLASSW c{};
    c.lpfnWndProc = DefWindowProcW;
    for (const char16_t* name : {u"LinkMain", u"LinkOther", u"LinkPopup"}) {
        c.lpszClassName = name;
        ASSERT_TRUE(RegisterClassW(&c));
    }
    HWND main = CreateWindowExW(0, u"LinkMain", u"", WS_VISIBLE, 0, 0, 240, 320, nullptr, nullptr,
                                nullptr, nullptr);
    HWND other = CreateWindowExW(0, u"LinkOther", u"", WS_VISIBLE, 0, 0, 240, 320, nullptr, nullptr,
                                 nullptr, nullptr);
    // A pop-up of the shell's kind (a menu, a bar) is nobody's to find from another process.
    HWND popup =
        CreateWindowExW(WS_EX_NOACTIVATE | WS_EX_TOPMOST, u"LinkPopup", u"", WS_POPUP | WS_VISIBLE,
                        0, 200, 100, 100, main, nullptr, nullptr, nullptr);
    ASSERT_TRUE(main && other && popup);
    EXPECT_TRUE(NameTaken(u"LinkMain"));
    EXPECT_FALSE(NameTaken(u"LinkPopup"));
    DestroyWindow(main);
    EXPECT_FALSE(NameTaken(u"LinkMain"));
    EXPECT_FALSE(fs::exists(SocketPath(u"LinkMain"))) << "the socket goes with its window";
    EXPECT_FALSE(fs::exists(SocketPath(u"LinkMain").string() + ".lock")) << "and so does its lock";
    EXPECT_TRUE(NameTaken(u"LinkOther")) << "another class's name stays";
    DestroyWindow(other);
    EXPECT_FALSE(fs::exists(SocketPath(u"LinkOther")));
}

}  // namespace
