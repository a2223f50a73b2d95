// Logical fonts as drawing objects: what CreateFontIndirectW makes and SelectObject selects.
#pragma once

#include <memory>

#include "ce/font.h"
#include "gdi/dc.h"
#include "gdi/gdi_object.h"
#include "text/font_instance.h"
#include "text/text_draw.h"

namespace ce::text {

class Font final : public gdi::GdiObject {
  public:
    explicit Font(const LOGFONTW& logFont);

    // The font as created; GetObjectW reports it.
    const LOGFONTW& LogFont() const { return logFont_; }
    int Describe(int size, void* buffer) const override;
    FontInstance& Instance() const { return *instance_; }
    TextStyle Style() const;

  private:
    LOGFONTW logFont_;
    std::shared_ptr<FontInstance> instance_;
};

// The font behind a handle, or nullptr for a handle that is no (live) font.
Font* FindFont(HFONT font);

// What a DC draws with when it has no font selected (or a stale one): Tahoma, 8 points at the
// device's density (11 pixels at 96 dpi).
const Font& DefaultFont();
const Font& FontOf(const gdi::DeviceContext& dc);

// The character height in pixels (negative, as in LOGFONTW) of `points` at the device's density.
int PointsToHeight(int points);

}  // namespace ce::text
