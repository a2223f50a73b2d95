/*
 * Picks the card sizes and the default skin file by the same tests, so that the two choices change
 * together; the VGA build ignores the font scale.
 */
#include "records/card_metrics_choice.h"

namespace records {

bool IsIntermediateScale(double fontScale) {
    // Both ends are excluded: 120 dpi gives 1.25 and counts, 192 dpi gives exactly 2.0 and does
    // not.
    return fontScale > 1.0 && fontScale < 2.0;
}

engine::CardMetrics ChooseCardMetrics(bool vgaBuild, double fontScale) {
    if (vgaBuild) {
        return engine::kVgaCardMetrics;
    }
    return IsIntermediateScale(fontScale) ? engine::kQvgaIntermediateCardMetrics
                                          : engine::kQvgaCardMetrics;
}

std::u16string_view DefaultSkinFileName(bool vgaBuild, double fontScale) {
    if (vgaBuild) {
        return u"VelmoraKVskn_classic_480.skn";
    }
    return IsIntermediateScale(fontScale) ? u"VelmoraKVskn_classic_320.skn"
                                          : u"VelmoraKVskn_classic_240.skn";
}

}  // namespace records
