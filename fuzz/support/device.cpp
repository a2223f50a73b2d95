/*
 * Starts the headless device on first use and lets targets run its pending work and move its
 * clock.
 */
#include "device.h"

#include "device/headless.h"

namespace fuzz {

void StartDevice(std::string_view profile) {
    // The static's initialiser runs once per process, so the profile of a later call has no
    // effect.
    static const bool started = [profile] {
        ce::headless::Start(profile);
        return true;
    }();
    (void)started;
}

void Settle(unsigned ms) {
    ce::headless::RunUntilIdle();
    if (ms > 0) {
        ce::headless::Advance(ms);
        ce::headless::RunUntilIdle();
    }
}

}  // namespace fuzz
