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

void WaitForInstanceLink(int timeoutMs) {
    std::vector<pollfd> fds;
    for (int fd : core::InstanceLinkDescriptors()) {
        fds.push_back({fd, POLLIN, 0});
    }
    // A signal ends the wait early (EINTR); the loop then sees the request.
    poll(fds.data(), fds.size(), timeoutMs);
}

}  // namespace ce::backend
