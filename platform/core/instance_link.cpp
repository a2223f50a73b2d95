#include "core/instance_link.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <chrono>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <set>
#include <vector>

#include "core/backend.h"
#include "core/text_util.h"
#include "core/utf8.h"
#include "core/window_tree.h"
#include "device/device.h"

namespace ce::core::InstanceLink {
namespace {

using Clock = std::chrono::steady_clock;

// What the asking side waits for the whole exchange, and what the answering side gives one
// caller before hanging up: a busy or hostile caller never holds the loop.
constexpr auto kAskBudget = std::chrono::milliseconds(1000);
constexpr auto kServeBudget = std::chrono::milliseconds(200);
constexpr std::size_t kMaxRequest = 1024;
constexpr std::size_t kMaxCallers = 8;

std::u16string Folded(std::u16string_view name) {
    std::u16string out(name);
    for (char16_t& c : out) {
        c = FoldCase(c);
    }
    return out;
}

std::uint64_t Fnv1a(std::string_view bytes) {
    std::uint64_t h = 14695981039346656037ull;
    for (unsigned char c : bytes) {
        h = (h ^ c) * 1099511628211ull;
    }
    return h;
}

// A descriptor closed when it goes out of scope.
class Fd {
  public:
    explicit Fd(int fd = -1) : fd_(fd) {}
    Fd(Fd&& other) noexcept : fd_(other.Release()) {}
    Fd& operator=(Fd&& other) noexcept {
        if (this != &other) {
            Reset(other.Release());
        }
        return *this;
    }
    ~Fd() { Reset(); }
    int get() const { return fd_; }
    explicit operator bool() const { return fd_ >= 0; }
    int Release() {
        const int fd = fd_;
        fd_ = -1;
        return fd;
    }
    void Reset(int fd = -1) {
        if (fd_ >= 0) {
            close(fd_);
        }
        fd_ = fd;
    }

  private:
    int fd_;
};

// The user's private folder for the sockets, opened without following a link.
struct Folder {
    Fd fd;
    std::string path;
};

bool IsPrivate(int fd) {
    struct stat st {};
    return fstat(fd, &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == geteuid() &&
           (st.st_mode & 077) == 0;
}

// The runtime folder the session gives this user, else one in /tmp; a folder another user
// made, one open to others or a link in its place is never used: with none left, no other
// copy can be found and none can find this one.
Folder OpenFolder() {
    std::vector<std::string> candidates;
    if (const char* run = std::getenv("XDG_RUNTIME_DIR"); run && run[0] == '/') {
        candidates.push_back(std::string(run) + "/ce-device");
    }
    candidates.push_back("/tmp/ce-device-" + std::to_string(geteuid()));
    for (const std::string& path : candidates) {
        mkdir(path.c_str(), 0700);
        Fd fd(open(path.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
        if (fd && IsPrivate(fd.get())) {
            return Folder{std::move(fd), path};
        }
        static std::set<std::string> reported;
        if (reported.insert(path).second) {
            std::fprintf(stderr, "%s: %s is not a folder private to this user; not used\n",
                         device::ProgramName(), path.c_str());
        }
    }
    return Folder{Fd(), {}};
}

std::string NameFor(std::u16string_view className) {
    std::error_code error;
    std::filesystem::path root = std::filesystem::weakly_canonical(device::Root(), error);
    if (error) {
        root = device::Root();
    }
    char name[40];
    std::snprintf(name, sizeof name, "%016llx-%016llx",
                  static_cast<unsigned long long>(Fnv1a(root.string())),
                  static_cast<unsigned long long>(Fnv1a(ToUtf8(Folded(className)))));
    return name;
}

// The socket's address through the open folder, so that neither a long path nor a folder
// swapped meanwhile matters.
socklen_t AddressFor(const Folder& folder, const std::string& name, sockaddr_un& address) {
    address = sockaddr_un{};
    address.sun_family = AF_UNIX;
    const int n = std::snprintf(address.sun_path, sizeof address.sun_path, "/proc/self/fd/%d/%s",
                                folder.fd.get(), name.c_str());
    return static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + n + 1);
}

bool PeerIsSameUser(int fd) {
    ucred peer{};
    socklen_t length = sizeof peer;
    return getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &peer, &length) == 0 && length == sizeof peer &&
           peer.uid == geteuid();
}

// Waits for `events` on `fd` until `deadline`.
bool WaitFor(int fd, short events, Clock::time_point deadline) {
    for (;;) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        if (left.count() < 0) {
            return false;
        }
        pollfd p{fd, events, 0};
        const int n = poll(&p, 1, static_cast<int>(left.count()) + 1);
        if (n > 0) {
            return true;
        }
        if (n < 0 && errno != EINTR) {
            return false;
        }
    }
}

// A connection to the process that has the class; a listening socket of this user in the
// private folder is that process.
Fd Connect(std::u16string_view className, Clock::time_point deadline) {
    const Folder folder = OpenFolder();
    if (!folder.fd) {
        return Fd();
    }
    Fd fd(socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0));
    sockaddr_un address;
    const socklen_t length = AddressFor(folder, NameFor(className), address);
    if (!fd || (connect(fd.get(), reinterpret_cast<sockaddr*>(&address), length) != 0 &&
                !(errno == EAGAIN && WaitFor(fd.get(), POLLOUT, deadline)))) {
        return Fd();
    }
    return PeerIsSameUser(fd.get()) ? std::move(fd) : Fd();
}

// One request to the process that has the class: "raise <0|1> <class>".
bool Ask(std::u16string_view className, const std::string& request) {
    const auto deadline = Clock::now() + kAskBudget;
    const Fd fd = Connect(className, deadline);
    if (!fd) {
        return false;
    }
    const std::string line = request + "\n";
    std::size_t sent = 0;
    while (sent < line.size()) {
        const ssize_t n = send(fd.get(), line.data() + sent, line.size() - sent, MSG_NOSIGNAL);
        if (n > 0) {
            sent += static_cast<std::size_t>(n);
        } else if (!(n < 0 && errno == EAGAIN && WaitFor(fd.get(), POLLOUT, deadline))) {
            return false;
        }
    }
    std::string reply;
    while (reply.size() < 8 && WaitFor(fd.get(), POLLIN, deadline)) {
        char buffer[8];
        const ssize_t n = recv(fd.get(), buffer, sizeof buffer, 0);
        if (n <= 0) {
            break;
        }
        reply.append(buffer, static_cast<std::size_t>(n));
    }
    return reply == "yes\n";
}

// A class this process has the name of: a socket, and the lock that says whose it is.
struct Listener {
    std::u16string className;
    std::string name;
    Folder folder;
    Fd lock;
    bool held = false;  // the lock is this process's
    Fd socket;

    Listener(std::u16string c, std::string n, Folder f)
        : className(std::move(c)), name(std::move(n)), folder(std::move(f)) {}
    Listener(Listener&&) = default;
    Listener& operator=(Listener&&) = default;
    // With the window or the process, the files go; the lock last, so that the next holder's
    // files stay.
    ~Listener() {
        if (held && folder.fd && lock) {
            unlinkat(folder.fd.get(), name.c_str(), 0);
            unlinkat(folder.fd.get(), (name + ".lock").c_str(), 0);
        }
    }

    // Takes the lock unless another process holds it.
    bool Claim() {
        const std::string lockName = name + ".lock";
        for (int attempt = 0; attempt < 3 && !held; ++attempt) {
            lock.Reset(openat(folder.fd.get(), lockName.c_str(),
                              O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600));
            if (!lock || flock(lock.get(), LOCK_EX | LOCK_NB) != 0) {
                return false;
            }
            // A holder that let go meanwhile removed the file: a lock on it counts for nothing.
            struct stat mine {};
            struct stat named {};
            held = fstat(lock.get(), &mine) == 0 &&
                   fstatat(folder.fd.get(), lockName.c_str(), &named, AT_SYMLINK_NOFOLLOW) == 0 &&
                   mine.st_dev == named.st_dev && mine.st_ino == named.st_ino;
        }
        return held;
    }
};

// A process that called and has not finished its request.
struct Caller {
    std::u16string className;  // of the listener it called
    Fd socket;
    std::string request;
    Clock::time_point deadline;
};

struct Link {
    std::vector<Listener> listeners;
    std::vector<Caller> callers;
    std::vector<pollfd> watch;  // listeners (while callers may come), then callers
    bool signalled = false;
    bool serving = false;
};

Link& TheLink() {
    static Link link;
    return link;
}

void RebuildWatch() {
    Link& link = TheLink();
    link.watch.clear();
    if (link.callers.size() < kMaxCallers) {
        for (const Listener& l : link.listeners) {
            link.watch.push_back({l.socket.get(), POLLIN, 0});
        }
    }
    for (const Caller& c : link.callers) {
        link.watch.push_back({c.socket.get(), POLLIN, 0});
    }
}

std::map<std::u16string, HWND>& Proxies() {
    static std::map<std::u16string, HWND> proxies;
    return proxies;
}

std::string Answer(const std::u16string& own, const std::string& request) {
    if (request.rfind("raise ", 0) == 0 && request.size() > 8 && request[7] == ' ') {
        const std::u16string name = Folded(FromUtf8(request.substr(8)));
        if (name != Folded(own)) {
            return "no";
        }
        return RaiseLocal(own, request[6] == '1') ? "yes" : "no";
    }
    return "no";
}

void AcceptCallers(const Listener& listener) {
    Link& link = TheLink();
    while (link.callers.size() < kMaxCallers) {
        Fd caller(accept4(listener.socket.get(), nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC));
        if (!caller) {
            return;
        }
        if (PeerIsSameUser(caller.get())) {
            link.callers.push_back(
                {listener.className, std::move(caller), {}, Clock::now() + kServeBudget});
        }
    }
}

// Reads what the caller sent; true when it is finished with (a whole line in `line`, or
// nothing more to expect from it).
bool ReadCaller(Caller& caller, std::string& line) {
    char buffer[256];
    for (;;) {
        const ssize_t n = recv(caller.socket.get(), buffer, sizeof buffer, 0);
        if (n < 0) {
            return !(errno == EAGAIN || errno == EINTR) || Clock::now() >= caller.deadline;
        }
        if (n == 0) {
            return true;
        }
        caller.request.append(buffer, static_cast<std::size_t>(n));
        if (const auto end = caller.request.find('\n'); end != std::string::npos) {
            line = caller.request.substr(0, end);
            return true;
        }
        if (caller.request.size() > kMaxRequest) {
            return true;
        }
    }
}

}  // namespace

std::filesystem::path SocketPath(std::u16string_view className) {
    const Folder folder = OpenFolder();
    return folder.fd ? std::filesystem::path(folder.path) / NameFor(className)
                     : std::filesystem::path();
}

void Offer(const std::u16string& className) {
    Link& link = TheLink();
    for (const Listener& l : link.listeners) {
        if (Folded(l.className) == Folded(className)) {
            return;
        }
    }
    Folder folder = OpenFolder();
    if (!folder.fd) {
        return;
    }
    Listener listener(className, NameFor(className), std::move(folder));
    if (!listener.Claim()) {
        return;  // another process of this user shows such a window already
    }
    // What is left at the name is a socket of a copy that ended without withdrawing.
    unlinkat(listener.folder.fd.get(), listener.name.c_str(), 0);
    listener.socket.Reset(socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0));
    sockaddr_un address;
    const socklen_t length = AddressFor(listener.folder, listener.name, address);
    if (!listener.socket ||
        bind(listener.socket.get(), reinterpret_cast<sockaddr*>(&address), length) != 0 ||
        listen(listener.socket.get(), 8) != 0) {
        return;
    }
    link.listeners.push_back(std::move(listener));
    RebuildWatch();
}

void Withdraw(const std::u16string& className) {
    Link& link = TheLink();
    for (auto it = link.listeners.begin(); it != link.listeners.end(); ++it) {
        if (Folded(it->className) == Folded(className)) {
            const Listener gone = std::move(*it);  // its files go with it, not with the erase
            link.listeners.erase(it);
            RebuildWatch();
            return;
        }
    }
}

bool Probe(const std::u16string& className) {
    return static_cast<bool>(Connect(className, Clock::now() + kAskBudget));
}

HWND FindRemote(LPCWSTR className) {
    const std::u16string name(className);
    if (!Probe(name)) {
        return nullptr;
    }
    auto& proxies = Proxies();
    const std::u16string key = Folded(name);
    if (auto it = proxies.find(key); it != proxies.end() && FindAnyWindow(it->second)) {
        return it->second;
    }
    auto proxy = std::make_unique<Window>();
    proxy->remoteClass = name;
    const HWND h = ToHandle<HWND>(Windows().Insert(std::move(proxy)));
    FindAnyWindow(h)->handle = h;
    proxies[key] = h;
    return h;
}

bool RaiseRemote(const std::u16string& className, bool withPopups) {
    return Ask(className, std::string("raise ") + (withPopups ? "1 " : "0 ") + ToUtf8(className));
}

}  // namespace ce::core::InstanceLink

namespace ce::core {

InstanceLinkWatch WatchInstanceLink() {
    const InstanceLink::Link& link = InstanceLink::TheLink();
    int timeoutMs = -1;
    if (!link.callers.empty()) {
        auto first = link.callers.front().deadline;
        for (const InstanceLink::Caller& c : link.callers) {
            first = std::min(first, c.deadline);
        }
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            first - InstanceLink::Clock::now());
        timeoutMs = static_cast<int>(std::max<std::int64_t>(left.count() + 1, 0));
    }
    return {link.watch.data(), link.watch.size(), timeoutMs};
}

void InstanceLinkSignalled() {
    InstanceLink::TheLink().signalled = true;
}

void ServeInstanceLink() {
    using namespace InstanceLink;
    Link& link = TheLink();
    if (link.serving ||
        !(link.signalled || (!link.callers.empty() && WatchInstanceLink().timeoutMs == 0))) {
        return;
    }
    link.serving = true;
    link.signalled = false;
    for (const Listener& l : link.listeners) {
        AcceptCallers(l);
    }
    // Finished requests are answered after the bookkeeping: answering may create or destroy
    // windows, and so listeners.
    std::vector<std::pair<std::u16string, std::string>> requests;
    std::vector<Fd> answerTo;
    for (auto it = link.callers.begin(); it != link.callers.end();) {
        std::string line;
        if (ReadCaller(*it, line)) {
            if (!line.empty()) {
                requests.emplace_back(it->className, std::move(line));
                answerTo.push_back(std::move(it->socket));
            }
            it = link.callers.erase(it);
        } else {
            ++it;
        }
    }
    RebuildWatch();
    for (std::size_t i = 0; i < requests.size(); ++i) {
        const std::string reply = Answer(requests[i].first, requests[i].second) + "\n";
        // A few bytes fit any socket's buffer; a caller that cannot take them is dropped.
        (void)!send(answerTo[i].get(), reply.data(), reply.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
    }
    link.serving = false;
}

}  // namespace ce::core
