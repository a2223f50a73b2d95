// What the field needs of the window that owns it: the preferences it reads while painting and
// playing, the game clock, the card metrics and the skin in use. The main window answers these;
// the field sends it UM_CHECKGAMEEND after every move.
#pragma once

#include <cstdint>

#include "ce/types.h"
#include "engine/card_metrics.h"
#include "records/preferences.h"
#include "skins/skin_loader.h"

namespace field {

// Sent, never posted, to the parent window after every move.
inline constexpr UINT UM_CHECKGAMEEND = 5125;

class FieldHost {
  public:
    virtual ~FieldHost() = default;
    virtual const records::Preferences& Settings() const = 0;
    virtual std::uint32_t ElapsedSeconds() const = 0;
    virtual const engine::CardMetrics& CardMetrics() const = 0;
    // The skin in use; the loader rewrites it when it falls back.
    virtual SkinChoice& Skin() = 0;
    virtual const SkinLoaderShell& SkinShell() const = 0;
};

}  // namespace field
