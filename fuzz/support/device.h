// The headless device for targets that need windows, drawing or files: started once per process
// (a fresh device folder), since every input runs on the same device.
#pragma once

#include <string_view>

namespace fuzz {

void StartDevice(std::string_view profile = "qvga");

// Runs the message loop until nothing is left to do, then moves the clock on by `ms` and runs it
// again (timers due meanwhile fire).
void Settle(unsigned ms = 0);

}  // namespace fuzz
