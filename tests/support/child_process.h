// A program started by a test, with its output readable line by line.
#pragma once

#include <sys/types.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <vector>

namespace test_support {

// What a shell command writes on its standard output.
std::string CommandOutput(const std::string& command);

class ChildProcess {
  public:
    // Starts argv[0] (searched on PATH) with `extraEnv` plus this process's environment less its
    // device settings (CE_*) and DISPLAY, so the child sees only what the test gives it.
    // `outputFd` is the child's descriptor that Line() reads.
    ChildProcess(std::vector<std::string> argv, std::vector<std::string> extraEnv,
                 int outputFd = STDOUT_FILENO);
    ~ChildProcess();  // kills a child still running
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    bool Spawned() const { return spawned_; }
    pid_t pid() const { return pid_; }

    // The next line the child writes, without its line feed; what came so far after `timeout`.
    std::string Line(std::chrono::milliseconds timeout = std::chrono::seconds(10));
    // Waits for the child: its exit code, or -1 when a signal ended it. A child still running
    // after `timeout` is killed, and -1 answered.
    int Exit(std::chrono::milliseconds timeout = std::chrono::minutes(2));

  private:
    pid_t pid_ = -1;
    int out_ = -1;
    bool spawned_ = false;
};

}  // namespace test_support
