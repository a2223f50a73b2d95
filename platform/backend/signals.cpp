// Host requests that arrive asynchronously: termination signals and calls from other processes.
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <vector>

#include "backend/backends.h"

namespace ce::backend {
namespace {

// Written to by a signal, so that a wait that had not begun when it came still ends.
int wakePipe[2] = {-1, -1};

void OnCloseSignal(int) {
    core::RequestClose();
    if (wakePipe[1] >= 0) {
        const int saved = errno;
        (void)!write(wakePipe[1], "", 1);
        errno = saved;
    }
}

}  // namespace

void InstallCloseSignals() {
    if (wakePipe[0] < 0 && pipe2(wakePipe, O_NONBLOCK | O_CLOEXEC) != 0) {
        wakePipe[0] = wakePipe[1] = -1;
    }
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
    fds.push_back({hostFd, POLLIN, 0});  // a negative descriptor is left out by poll
    fds.push_back({wakePipe[0], POLLIN, 0});
    fds.insert(fds.end(), link.fds, link.fds + link.count);
    if (link.timeoutMs >= 0 && (timeoutMs < 0 || link.timeoutMs < timeoutMs)) {
        timeoutMs = link.timeoutMs;
    }
    // A signal ends the wait early (EINTR); the loop then sees the request.
    if (poll(fds.data(), fds.size(), timeoutMs) <= 0) {
        return false;
    }
    if (fds[1].revents) {
        char drained[64];
        while (read(wakePipe[0], drained, sizeof drained) > 0) {
        }
    }
    for (std::size_t i = 2; i < fds.size(); ++i) {
        if (fds[i].revents) {
            core::InstanceLinkSignalled();
            break;
        }
    }
    return fds[0].revents != 0;
}

}  // namespace ce::backend
