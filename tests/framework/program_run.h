// Running test code as the program on the headless device, and reading the message box it shows.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "ce/types.h"

namespace framework_test {

// Calls `body` as the program's entry point; each time a message loop has nothing to do the
// next step runs; after the last the device closes the program. Answers what `body` answered.
INT_PTR RunWithSteps(std::function<INT_PTR()> body, std::vector<std::function<void()>> steps);

// The message box on the screen; empty texts when none shows.
struct ShownBox {
    std::u16string caption;
    std::u16string text;
};
ShownBox TheBox();

}  // namespace framework_test
