// Card sizes and fan steps of one screen class, in device pixels. The definition loader scales
// pile positions with them; the field lays out and draws cards with them.
#pragma once

#include <cstdint>

namespace engine {

struct CardMetrics {
    std::uint8_t smallCardWidth;
    std::uint8_t smallCardHeight;
    std::uint8_t largeCardWidth;
    std::uint8_t largeCardHeight;
    std::uint8_t smallFanStepAcross;
    std::uint8_t smallFanStepDown;
    std::uint8_t largeFanStepAcross;
    std::uint8_t largeFanStepDown;
};
static_assert(sizeof(CardMetrics) == 8);

// The QVGA build at 96 dpi (and at any scale outside the intermediate range).
inline constexpr CardMetrics kQvgaCardMetrics{22, 30, 26, 35, 11, 11, 13, 13};
// The QVGA build on an intermediate-density screen (strictly between 96 and 192 dpi).
inline constexpr CardMetrics kQvgaIntermediateCardMetrics{30, 42, 36, 48, 16, 16, 18, 18};
// The VGA build, always.
inline constexpr CardMetrics kVgaCardMetrics{44, 60, 52, 70, 22, 22, 25, 25};

}  // namespace engine
