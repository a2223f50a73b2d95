// Card sizes and the default skin by build and screen density.
#include "records/card_metrics_choice.h"

#include <gtest/gtest.h>

#include <cstring>

namespace records {
namespace {

// Compares raw bytes, so the struct must have no padding; padding bytes could differ between equal
// values.
bool Same(const engine::CardMetrics& a, const engine::CardMetrics& b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

TEST(CardMetricsChoice, ByBuildAndDensity) {
    struct Case {
        bool vga;
        int dpi;
        engine::CardMetrics metrics;
        std::u16string_view skin;
    };
    constexpr std::u16string_view k240 = u"VelmoraKVskn_classic_240.skn";
    constexpr std::u16string_view k320 = u"VelmoraKVskn_classic_320.skn";
    constexpr std::u16string_view k480 = u"VelmoraKVskn_classic_480.skn";
    // The scale is dpi / 96, so 131 gives about 1.36 and 191 about 1.99. Both get the intermediate
    // sizes, while exactly 1 and exactly 2 do not. With vga set, 192 selects larger cards, but the
    // skin stays the same at every density.
    const Case cases[] = {
        {false, 96, {22, 30, 26, 35, 11, 11, 13, 13}, k240},
        {false, 131, {30, 42, 36, 48, 16, 16, 18, 18}, k320},
        {false, 191, engine::kQvgaIntermediateCardMetrics, k320},
        {false, 192, engine::kQvgaCardMetrics, k240},  // not intermediate: both ends are open
        {false, 72, engine::kQvgaCardMetrics, k240},
        {true, 192, {44, 60, 52, 70, 22, 22, 25, 25}, k480},
        {true, 131, engine::kVgaCardMetrics, k480},
        {true, 96, engine::kVgaCardMetrics, k480},
    };
    for (const Case& c : cases) {
        // Divides as floating point; in integers 131 / 96 would be 1 and the intermediate cases
        // would vanish.
        const double scale = c.dpi / 96.0;
        EXPECT_TRUE(Same(ChooseCardMetrics(c.vga, scale), c.metrics)) << c.vga << " " << c.dpi;
        EXPECT_EQ(DefaultSkinFileName(c.vga, scale), c.skin) << c.vga << " " << c.dpi;
    }
}

}  // namespace
}  // namespace records
