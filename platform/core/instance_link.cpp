#include "core/instance_link.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstddef>
#include <cstdio>
#include <filesystem>
#include <map>
#include <vector>

#include "core/backend.h"
#include "core/text_util.h"
#include "core/window_tree.h"
#include "device/device.h"

namespace ce::core::InstanceLink {
namespace {

constexpr int kTimeoutMs = 1000;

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

// An abstract socket address: it needs no file and disappears with the process.
socklen_t AddressFor(std::u16string_view className, sockaddr_un& address) {
    std::error_code error;
    std::filesystem::path root = std::filesystem::weakly_canonical(device::Root(), error);
    if (error) {
        root = device::Root();
    }
    char name[96];
    const int n = std::snprintf(name, sizeof name, "ce-device/%u/%016llx/%016llx",
                                static_cast<unsigned>(geteuid()),
                                static_cast<unsigned long long>(Fnv1a(root.string())),
                                static_cast<unsigned long long>(Fnv1a(ToUtf8(Folded(className)))));
    address = sockaddr_un{};
    address.sun_family = AF_UNIX;
    address.sun_path[0] = '\0';
    std::copy(name, name + n, address.sun_path + 1);
    return static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + n);
}

bool PeerIsSameUser(int fd) {
    ucred peer{};
    socklen_t length = sizeof peer;
    return getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &peer, &length) == 0 && length == sizeof peer &&
           peer.uid == geteuid();
}

void SetTimeouts(int fd) {
    timeval tv{kTimeoutMs / 1000, (kTimeoutMs % 1000) * 1000};
    setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
    setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &tv, sizeof tv);
}

bool ReadLine(int fd, std::string& line) {
    line.clear();
    char c;
    while (line.size() < 1024) {
        const ssize_t n = recv(fd, &c, 1, 0);
        if (n != 1) {
            return false;
        }
        if (c == '\n') {
            return true;
        }
        line += c;
    }
    return false;
}

bool WriteAll(int fd, const std::string& text) {
    std::size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = send(fd, text.data() + done, text.size() - done, MSG_NOSIGNAL);
        if (n <= 0) {
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    return true;
}

// One request to the process that has the class: "probe <class>" or "raise <0|1> <class>".
bool Ask(std::u16string_view className, const std::string& request) {
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        return false;
    }
    sockaddr_un address;
    const socklen_t length = AddressFor(className, address);
    SetTimeouts(fd);
    std::string reply;
    const bool ok = connect(fd, reinterpret_cast<sockaddr*>(&address), length) == 0 &&
                    PeerIsSameUser(fd) && WriteAll(fd, request + "\n") && ReadLine(fd, reply) &&
                    reply == "yes";
    close(fd);
    return ok;
}

struct Listener {
    std::u16string className;
    int fd;
};

std::vector<Listener>& Listeners() {
    static std::vector<Listener> listeners;
    return listeners;
}

std::map<std::u16string, HWND>& Proxies() {
    static std::map<std::u16string, HWND> proxies;
    return proxies;
}

bool HasLocalTopLevel(const std::u16string& folded) {
    for (HWND h : TopLevelWindows()) {
        const Window* w = FindWindow(h);
        if (w && !w->destroying && Folded(w->windowClass->name) == folded) {
            return true;
        }
    }
    return false;
}

std::string Answer(const Listener& listener, const std::string& request) {
    const std::u16string& own = listener.className;
    if (request.rfind("probe ", 0) == 0) {
        const std::u16string name = Folded(FromUtf8(request.substr(6)));
        return (name == Folded(own) && HasLocalTopLevel(name)) ? "yes" : "no";
    }
    if (request.rfind("raise ", 0) == 0 && request.size() > 8 && request[7] == ' ') {
        const std::u16string name = Folded(FromUtf8(request.substr(8)));
        if (name != Folded(own)) {
            return "no";
        }
        return RaiseLocal(own, request[6] == '1') ? "yes" : "no";
    }
    return "no";
}

}  // namespace

std::string SocketName(std::u16string_view className) {
    sockaddr_un address;
    const socklen_t length = AddressFor(className, address);
    return std::string(address.sun_path + 1, length - offsetof(sockaddr_un, sun_path) - 1);
}

void Offer(const std::u16string& className) {
    for (const Listener& l : Listeners()) {
        if (Folded(l.className) == Folded(className)) {
            return;
        }
    }
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        return;
    }
    sockaddr_un address;
    const socklen_t length = AddressFor(className, address);
    // The name taken means another process of this user shows such a window already.
    if (bind(fd, reinterpret_cast<sockaddr*>(&address), length) != 0 || listen(fd, 8) != 0) {
        close(fd);
        return;
    }
    Listeners().push_back({className, fd});
}

void Withdraw(const std::u16string& className) {
    auto& listeners = Listeners();
    for (auto it = listeners.begin(); it != listeners.end(); ++it) {
        if (Folded(it->className) == Folded(className)) {
            close(it->fd);
            listeners.erase(it);
            return;
        }
    }
}

bool Probe(const std::u16string& className) {
    return Ask(className, "probe " + ToUtf8(className));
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

std::vector<int> InstanceLinkDescriptors() {
    std::vector<int> fds;
    for (const auto& l : InstanceLink::Listeners()) {
        fds.push_back(l.fd);
    }
    return fds;
}

void ServeInstanceLink() {
    // Copies: answering a request may create or destroy windows and so change the listeners.
    const std::vector<InstanceLink::Listener> listeners = InstanceLink::Listeners();
    for (const InstanceLink::Listener& l : listeners) {
        for (;;) {
            const int client = accept4(l.fd, nullptr, nullptr, SOCK_CLOEXEC);
            if (client < 0) {
                break;
            }
            InstanceLink::SetTimeouts(client);
            std::string request;
            if (InstanceLink::PeerIsSameUser(client) && InstanceLink::ReadLine(client, request)) {
                InstanceLink::WriteAll(client, InstanceLink::Answer(l, request) + "\n");
            }
            close(client);
        }
    }
}

}  // namespace ce::core
