// Where the deal takes the seed for drawing a game number: the device's millisecond tick count.
#pragma once

#include <cstdint>

namespace engine {

class TickSource {
  public:
    virtual ~TickSource() = default;
    virtual std::uint32_t TickCount() = 0;
};

// Milliseconds of the host's steady clock; used when the game has been given no tick source.
class SteadyClockTickSource final : public TickSource {
  public:
    std::uint32_t TickCount() override;
};

}  // namespace engine
