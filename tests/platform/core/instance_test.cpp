// Two real processes on one device: the second finds the first's window and brings it forward.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include <sys/socket.h>
#include <sys/un.h>

#include "ce/windows.h"
#include "child_process.h"
#include "core/instance_link.h"
#include "device/headless.h"
#include "temp_folder.h"

namespace {

namespace headless = ce::headless;

// A child process running the peer program on the headless device in `root`.
class Peer : public test_support::ChildProcess {
  public:
    explicit Peer(const std::filesystem::path& root)
        : ChildProcess({PEER_PATH}, {"CE_BACKEND=headless", "CE_DEVICE_ROOT=" + root.string(),
                                     "ASAN_OPTIONS=detect_leaks=0"}) {
        EXPECT_TRUE(Spawned());
    }
};

TEST(InstanceLink, SecondCopyHandsOverToTheFirst) {
    const test_support::TempFolder folder("instance");
    const std::filesystem::path& root = folder.Path();
    ASSERT_FALSE(root.empty());

    Peer first(root);
    ASSERT_EQ(first.Line(), "ready");

    // This process, on the same device, sees the first copy's window; on another device not.
    headless::Start("qvga", root);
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
    headless::Start("qvga", root / "elsewhere");
    EXPECT_EQ(FindWindowW(u"PeerMain", nullptr), nullptr);
    headless::Start("qvga", root);

    // A process of another user is turned away without an answer.
    if (geteuid() == 0) {
        const std::string socketName = ce::core::InstanceLink::SocketName(u"PeerMain");
        const pid_t child = fork();
        if (child == 0) {
            if (setuid(65534) != 0) {
                _exit(2);
            }
            const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
            sockaddr_un address{};
            address.sun_family = AF_UNIX;
            socketName.copy(address.sun_path + 1, socketName.size());
            const auto length =
                static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + socketName.size());
            if (connect(fd, reinterpret_cast<sockaddr*>(&address), length) != 0) {
                _exit(3);
            }
            const char request[] = "raise 0 PeerMain\n";
            // The server may already have hung up: no SIGPIPE for that.
            (void)!send(fd, request, sizeof request - 1, MSG_NOSIGNAL);
            char reply[8] = {};
            _exit(read(fd, reply, sizeof reply) > 0 ? 1 : 0);
        }
        int status = -1;
        waitpid(child, &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    }

    Peer second(root);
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

// Whether some process of this user listens for the class on this device.
bool NameTaken(std::u16string_view className) {
    const std::string name = ce::core::InstanceLink::SocketName(className);
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    name.copy(address.sun_path + 1, name.size());
    const auto length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + name.size());
    const bool taken = bind(fd, reinterpret_cast<sockaddr*>(&address), length) != 0;
    close(fd);
    return taken;
}

TEST(InstanceLink, OnlyAProgramsOwnTopLevelWindowsAreOffered) {
    headless::Start("qvga");
    WNDCLASSW c{};
    c.lpfnWndProc = DefWindowProcW;
    for (const char16_t* name : {u"LinkMain", u"LinkPopup"}) {
        c.lpszClassName = name;
        ASSERT_TRUE(RegisterClassW(&c));
    }
    HWND main = CreateWindowExW(0, u"LinkMain", u"", WS_VISIBLE, 0, 0, 240, 320, nullptr, nullptr,
                                nullptr, nullptr);
    // A pop-up of the shell's kind (a menu, a bar) is nobody's to find from another process.
    HWND popup =
        CreateWindowExW(WS_EX_NOACTIVATE | WS_EX_TOPMOST, u"LinkPopup", u"", WS_POPUP | WS_VISIBLE,
                        0, 200, 100, 100, main, nullptr, nullptr, nullptr);
    ASSERT_TRUE(main && popup);
    EXPECT_TRUE(NameTaken(u"LinkMain"));
    EXPECT_FALSE(NameTaken(u"LinkPopup"));
    DestroyWindow(main);
    EXPECT_FALSE(NameTaken(u"LinkMain"));
}

}  // namespace
