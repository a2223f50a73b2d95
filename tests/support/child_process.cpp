/*
 * Starts a child with one of its descriptors tied to a pipe, then reads that pipe up to a line
 * feed, end of file or a deadline. Waiting for the child is separate from reading, and the pid
 * goes back to -1 once the child is reaped, so the destructor kills and reaps only a child still
 * unclaimed. A shell helper instead collects a whole command's output.
 */
#include "child_process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cstdio>
#include <thread>

extern char** environ;

namespace test_support {

std::string CommandOutput(const std::string& command) {
    std::string out;
    if (FILE* pipe = popen(command.c_str(), "r")) {
        char buffer[256];
        while (fgets(buffer, sizeof buffer, pipe)) {
            out += buffer;
        }
        pclose(pipe);
    }
    return out;
}

ChildProcess::ChildProcess(std::vector<std::string> argv, std::vector<std::string> extraEnv,
                           int outputFd) {
    int fds[2];
    // Close-on-exec keeps both pipe ends out of the child; the copy made on outputFd loses the
    // flag and stays open.
    if (pipe2(fds, O_CLOEXEC) != 0) {
        return;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], outputFd);
    std::vector<std::string> env = std::move(extraEnv);
    for (char** e = environ; *e; ++e) {
        const std::string entry(*e);
        // Only inherited entries are filtered: DISPLAY=:0 is dropped, while a DISPLAY= in extraEnv
        // gets through.
        if (entry.rfind("CE_", 0) != 0 && entry.rfind("DISPLAY=", 0) != 0) {
            env.push_back(entry);
        }
    }
    std::vector<char*> envp;
    for (std::string& s : env) {
        envp.push_back(s.data());
    }
    envp.push_back(nullptr);
    std::vector<char*> args;
    for (std::string& s : argv) {
        args.push_back(s.data());
    }
    args.push_back(nullptr);
    spawned_ = posix_spawnp(&pid_, args[0], &actions, nullptr, args.data(), envp.data()) == 0;
    if (!spawned_) {
        pid_ = -1;
    }
    posix_spawn_file_actions_destroy(&actions);
    // While the parent held this write end, reading could never reach end of file.
    close(fds[1]);
    out_ = fds[0];
}

ChildProcess::~ChildProcess() {
    if (pid_ > 0) {
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
    }
    if (out_ >= 0) {
        close(out_);
    }
}

std::string ChildProcess::Line(std::chrono::milliseconds timeout) {
    std::string line;
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (out_ >= 0 && std::chrono::steady_clock::now() < deadline) {
        pollfd p{out_, POLLIN, 0};
        // Waiting in 50 ms slices brings a silent child back to the deadline check.
        if (poll(&p, 1, 50) <= 0) {
            continue;
        }
        char c;
        // Single bytes leave whatever follows the line feed in the pipe for the next call.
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

int ChildProcess::Exit(std::chrono::milliseconds timeout) {
    if (pid_ <= 0) {
        return -1;
    }
    int status = 0;
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (waitpid(pid_, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() >= deadline) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
            pid_ = -1;
            return -1;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    pid_ = -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace test_support
