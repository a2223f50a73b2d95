// The card sizes and the default skin of the two builds: `patiora` (QVGA screens, with its own
// set on intermediate densities) and `patiora-vga` (one set always).
#pragma once

#include <string_view>

#include "engine/card_metrics.h"

namespace records {

// Strictly between 1.0 and 2.0 (for example 131 dpi): neither 96 nor 192 dpi.
bool IsIntermediateScale(double fontScale);

// fontScale is the screen's vertical dots per inch / 96.
engine::CardMetrics ChooseCardMetrics(bool vgaBuild, double fontScale);

std::u16string_view DefaultSkinFileName(bool vgaBuild, double fontScale);

}  // namespace records
