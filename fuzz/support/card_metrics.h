// The card metrics of the three screen classes, for targets that pick one from their input.
#pragma once

#include <array>
#include <cstdint>

#include "engine/card_metrics.h"

namespace fuzz {

inline constexpr std::array<engine::CardMetrics, 3> kCardMetrics{
    engine::kQvgaCardMetrics, engine::kQvgaIntermediateCardMetrics, engine::kVgaCardMetrics};

inline const engine::CardMetrics& AnyCardMetrics(std::uint8_t selector) {
    return kCardMetrics[selector % kCardMetrics.size()];
}

}  // namespace fuzz
