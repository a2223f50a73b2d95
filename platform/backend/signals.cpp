// Host requests that arrive asynchronously: termination signals and calls from other processes.
#include <poll.h>

#include <cerrno>
#include <csignal>
#include <vector>

#include "backend/backends.h"

namespace ce::backend {
namespace {

void OnCloseSignal(int) {
    core::RequestClose();
}

}  // namespace

void InstallCloseSignals() {
    struct sigaction action {};
    action.sa_handler = OnCloseSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;  // file and database calls go on; waits (poll) still wake
    for (int signal : {SIGTERM, SIGINT, SIGHUP}) {
        sigaction(signal, &action, nullptr);
    }
}

bool WaitForHost(int hostFd, int timeoutMs) {
    const core::InstanceLinkWatch link = core::WatchInstanceLink();
    // Kept from wait to wait: an idle loop allocates nothing.
    static std::vector<pollfd> fds;
    fds.clear();
    if (hostFd >= 0) {
        fds.push_back({hostFd, POLLIN, 0});
    }
    fds.insert(fds.end(), link.fds, link.fds + link.count);
    if (link.timeoutMs >= 0 && (timeoutMs < 0 || link.timeoutMs < timeoutMs)) {
        timeoutMs = link.timeoutMs;
    }
    // A signal ends the wait early (EINTR); the loop then sees the request.
    if (poll(fds.data(), fds.size(), timeoutMs) <= 0) {
        // A deadline of the link may have passed: let it look.
        if (link.timeoutMs >= 0 && timeoutMs == link.timeoutMs) {
            core::InstanceLinkSignalled();
        }
        return false;
    }
    const std::size_t first = hostFd >= 0 ? 1 : 0;
    for (std::size_t i = first; i < fds.size(); ++i) {
        if (fds[i].revents) {
            core::InstanceLinkSignalled();
            break;
        }
    }
    return first == 1 && fds[0].revents != 0;
}

}  // namespace ce::backend
