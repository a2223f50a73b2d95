/*
 * Reads the steady clock in milliseconds and keeps the low 32 bits, which wrap after about 49.7
 * days.
 */
#include "engine/tick_source.h"

#include <chrono>

namespace engine {

std::uint32_t SteadyClockTickSource::TickCount() {
    const auto since = std::chrono::steady_clock::now().time_since_epoch();
    return static_cast<std::uint32_t>(
        std::chrono::duration_cast<std::chrono::milliseconds>(since).count());
}

}  // namespace engine
