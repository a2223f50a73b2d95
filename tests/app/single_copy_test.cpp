// Two real processes of the program on one headless device: the second copy finds the first
// while the first still shows a start-up message, brings it forward and ends.
#include <signal.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <thread>

#include "child_process.h"
#include "temp_folder.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

class SingleCopy : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_FALSE(folder_.Path().empty());
        runtime_ = folder_.Path() / "run";
        fs::create_directories(runtime_);
        fs::permissions(runtime_, fs::perms::owner_all);
    }

    std::unique_ptr<test_support::ChildProcess> Start() {
        auto program = std::make_unique<test_support::ChildProcess>(
            std::vector<std::string>{PATIORA_EXECUTABLE},
            std::vector<std::string>{
                "CE_BACKEND=headless", "CE_DEVICE_ROOT=" + (folder_.Path() / "device").string(),
                "XDG_RUNTIME_DIR=" + runtime_.string(), "ASAN_OPTIONS=detect_leaks=0"});
        EXPECT_TRUE(program->Spawned());
        return program;
    }

    // Whether a copy has claimed a window (its socket is there) within `patience`.
    bool Claimed(std::chrono::milliseconds patience = 10s) {
        const auto deadline = Clock::now() + patience;
        while (Clock::now() < deadline) {
            std::error_code error;
            for (const auto& entry : fs::directory_iterator(runtime_ / "ce-device", error)) {
                if (entry.is_socket(error)) {
                    return true;
                }
            }
            std::this_thread::sleep_for(20ms);
        }
        return false;
    }

    const test_support::TempFolder folder_{"single-copy"};
    fs::path runtime_;
};

TEST_F(SingleCopy, ASecondCopyFindsTheFirstWhileItsStartUpMessageIsOpen) {
    // A first run installs; without its skins the next start stops at "No Skins".
    auto first = Start();
    ASSERT_TRUE(Claimed());
    kill(first->pid(), SIGTERM);
    ASSERT_EQ(first->Exit(), 0);
    fs::remove_all(folder_.Path() / "device" / "fs" / "Program Files" / "Shared Data" / "Skins");

    first = Start();
    ASSERT_TRUE(Claimed()) << "the window is claimed while its start-up message is open";
    auto second = Start();
    const auto started = Clock::now();
    EXPECT_EQ(second->Line(5s), "") << "the second copy says nothing";
    const bool ended = Clock::now() - started < 5s;
    EXPECT_TRUE(ended) << "the second copy ended instead of running";
    if (!ended) {
        kill(second->pid(), SIGKILL);
    }
    EXPECT_EQ(second->Exit(), ended ? 0 : -1);
    EXPECT_EQ(first->Line(200ms), "") << "the first copy is still there";
    EXPECT_EQ(kill(first->pid(), 0), 0);
}

}  // namespace
