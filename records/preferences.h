// The player's settings and the few values that survive between runs, and their registry
// store under basePath + "\prefs". Every value has a fixed name, type and size; a stored value
// that is missing, does not fit its size or is out of its range reads as its default.
//
// "advPileView" is stored back like every other check box: a player who unticks "Advanced Pile
// View" in the options finds it unticked at the next start.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "skins/skin_format.h"

namespace records {

// The preference playMode: the stylus taps or drags, or the keys play (the arrows and Enter,
// the number keys, or both). 3, an older form of the arrow keys, is read as 2.
enum PlayMode : std::uint8_t {
    kPlayTapping = 0,
    kPlayDragAndDrop = 1,
    kPlayArrowKeys = 2,
    kPlayNumberKeys = 4,
    kPlayAllKeys = 5,
};

struct Preferences {
    // Text fields of the record, in UTF-16 units with the terminating NUL.
    static constexpr std::size_t kNameUnits = 16;
    static constexpr std::size_t kFolderUnits = 260;
    static constexpr std::size_t kFileNameUnits = 50;

    // The time limits the options offer, in minutes; a stored limit from 1 up to a day counts.
    static constexpr std::uint32_t kMaxTimeLimit = 24 * 60;
    static constexpr std::uint32_t kGameTypes = 5;
    static constexpr std::uint8_t kLastPlayMode = kPlayAllKeys;
    static constexpr std::uint32_t kDefaultSkinUniqueId = skins::kDefaultSkinId;
    // A skin counts its back designs in one byte, so a design number is below 255.
    static constexpr std::uint32_t kMaxCardBacks = 255;

    std::uint8_t failed = 0;
    std::uint8_t timedGame = 1;
    std::uint32_t timeLimit = 3;  // minutes
    std::uint32_t gameType = 0;
    std::uint8_t animation = 1;
    std::uint8_t playMode = kPlayDragAndDrop;
    std::uint32_t bgColor = 0x008000;  // 0x00BBGGRR
    std::uint8_t softkeyMenu = 0;
    std::uint32_t cardBack = 0;
    std::uint8_t showTimer = 1;
    std::uint8_t advPileView = 1;
    std::uint8_t keyboardNavAlg = 1;  // 0 card-wise, 1 pile-wise
    std::uint32_t curGameNumber = 0;
    std::u16string lastEnteredName;  // at most kNameUnits - 1 units
    std::u16string skinFolder;       // at most kFolderUnits - 1 units
    std::u16string skinFilename;     // at most kFileNameUnits - 1 units
    std::uint32_t skinUniqueID = kDefaultSkinUniqueId;
    // Written after the values above, so that a store of an earlier version reads the same.
    std::uint8_t winnableOnly = 0;  // deal only numbers the solver proves winnable
    std::uint8_t warnLost = 1;      // say when a move has made a winnable deal lost

    // Not stored: set by the options and skins dialogs, cleared once the field is rebuilt.
    bool refreshNeeded = false;

    // Play modes 2, 4 and 5 play with the keys.
    bool KeyboardPlay() const;

    bool operator==(const Preferences&) const = default;
};

class PreferencesStore {
  public:
    enum class LoadResult {
        kLoaded,
        // The installation record is missing or unusable where a skin folder had to be derived:
        // the caller reports "Application Corrupted" and ends without saving.
        kApplicationCorrupted,
    };
    // The abnormal-end question (the previous run did not save): true resets every value.
    using ResetQuestion = std::function<bool()>;

    PreferencesStore(std::u16string_view basePath, std::u16string_view defaultSkinFileName);

    const std::u16string& Path() const { return prefsPath_; }

    // Fills prefs from the registry and marks the run as not yet saved ("failed" 1). A first
    // start writes every default at once.
    LoadResult Load(Preferences& prefs, const ResetQuestion& askReset) const;
    // Every value but failed takes its default; the skin folder is derived from the
    // installation record. False when it cannot be (the values are set all the same).
    bool SetDefaults(Preferences& prefs) const;
    // failed := 0 and every value written.
    bool Save(Preferences& prefs) const;
    // Every value written while the program goes on: the run still counts as not yet saved
    // (failed 1), so that an end without the closing save is still noticed.
    bool SaveWhileRunning(Preferences& prefs) const;
    // The installation's shared folder: the installation folder's parent + "Shared Data".
    bool FindSharedFolder(std::u16string& folder) const;

  private:
    bool DeriveSkinFolder(std::u16string& folder) const;

    std::u16string basePath_;
    std::u16string prefsPath_;
    std::u16string defaultSkinFileName_;
};

}  // namespace records
