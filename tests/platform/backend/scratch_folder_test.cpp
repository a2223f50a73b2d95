// The headless device's temporary folder goes with the process that made it. Its own program:
// the child made by fork must not share a folder an earlier test of the process made.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "device/headless.h"

namespace {

TEST(ScratchFolder, IsRemovedWhenTheProcessEnds) {
    int pipeEnds[2];
    ASSERT_EQ(pipe(pipeEnds), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        close(pipeEnds[0]);
        ce::headless::Start("qvga");
        const std::string root = ce::headless::Root().string();
        const bool made = std::filesystem::is_directory(root);
        const ssize_t written = write(pipeEnds[1], root.data(), root.size());
        close(pipeEnds[1]);
        std::exit(made && written == static_cast<ssize_t>(root.size()) ? 0 : 1);
    }
    close(pipeEnds[1]);
    std::string root;
    char buffer[256];
    for (ssize_t n; (n = read(pipeEnds[0], buffer, sizeof buffer)) > 0;) {
        root.append(buffer, static_cast<std::size_t>(n));
    }
    close(pipeEnds[0]);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    ASSERT_FALSE(root.empty());
    EXPECT_FALSE(std::filesystem::exists(root)) << root << " is still there";
}

}  // namespace
