// Two real processes on one device: the second finds the first's window and brings it forward.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include <sys/socket.h>
#include <sys/un.h>

#include "ce/windows.h"
#include "core/instance_link.h"
#include "device/headless.h"

extern char** environ;

namespace {

namespace headless = ce::headless;

// A child process running the peer program on the headless device in `root`.
class Peer {
  public:
    explicit Peer(const std::filesystem::path& root) {
        int fds[2];
        EXPECT_EQ(pipe2(fds, O_CLOEXEC), 0);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
        std::vector<std::string> env = {"CE_BACKEND=headless", "CE_DEVICE_ROOT=" + root.string(),
                                        "ASAN_OPTIONS=detect_leaks=0"};
        for (char** e = environ; *e; ++e) {
            if (std::string(*e).rfind("CE_", 0) != 0) {
                env.emplace_back(*e);
            }
        }
        std::vector<char*> envp;
        for (std::string& s : env) {
            envp.push_back(s.data());
        }
        envp.push_back(nullptr);
        char path[] = PEER_PATH;
        char* argv[] = {path, nullptr};
        EXPECT_EQ(posix_spawn(&pid_, path, &actions, nullptr, argv, envp.data()), 0);
        posix_spawn_file_actions_destroy(&actions);
        close(fds[1]);
        out_ = fds[0];
    }
    ~Peer() {
        if (pid_ > 0) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
        close(out_);
    }

    // The next line the peer prints, or "" after 10 s.
    std::string Line() {
        std::string line;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (std::chrono::steady_clock::now() < deadline) {
            pollfd p{out_, POLLIN, 0};
            if (poll(&p, 1, 100) <= 0) {
                continue;
            }
            char c;
            if (read(out_, &c, 1) != 1) {
                break;
            }
            if (c == '\n') {
                return line;
            }
            line += c;
        }
        return line;
    }

    int Exit() {
        int status = 0;
        waitpid(pid_, &status, 0);
        pid_ = -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    pid_t pid() const { return pid_; }

  private:
    pid_t pid_ = -1;
    int out_ = -1;
};

TEST(InstanceLink, SecondCopyHandsOverToTheFirst) {
    char pattern[] = "/tmp/ce-instance-XXXXXX";
    ASSERT_TRUE(mkdtemp(pattern));
    const std::filesystem::path root = pattern;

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
    std::filesystem::remove_all(root);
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
