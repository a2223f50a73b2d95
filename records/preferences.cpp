/*
 * Loads and saves the player's settings as separate registry values and finds the skin folder when
 * none is stored. Load checks each value on its own against a size and a range, so one bad value
 * costs only its own default. The "failed" value links one run to the next: Load sets it to 1,
 * Save alone puts it back to 0, and a 1 found at the next start means that the closing save did
 * not happen. The writing and reading helpers mirror each other, so a change to a value's type or
 * size must be made in both.
 */
#include "records/preferences.h"

#include <array>
#include <vector>

#include "bytes/byte_io.h"
#include "device/registry_session.h"
#include "records/registry_key.h"
#include "records/registry_paths.h"

namespace records {

namespace {

constexpr std::u16string_view kPrefsKey = u"\\prefs";
constexpr std::u16string_view kInstallKey = u"\\InstallDir";
constexpr std::u16string_view kInstallValue = u"InstallDir";
constexpr std::u16string_view kSharedFolderName = u"Shared Data";
constexpr std::u16string_view kSkinsFolderName = u"\\Skins";

// The checks from here to Anything share one signature, so that ReadByte and ReadDword can take
// any of them as a parameter; bytes are widened to 32 bits for it.
bool IsFlag(std::uint32_t value) {
    return value <= 1;
}

bool IsTimeLimit(std::uint32_t minutes) {
    return minutes >= 1 && minutes <= Preferences::kMaxTimeLimit;
}

bool IsGameType(std::uint32_t game) {
    return game < Preferences::kGameTypes;
}

bool IsPlayMode(std::uint32_t mode) {
    // Lets 3 through although PlayMode has no such name, because Load turns it into the arrow
    // keys.
    return mode <= Preferences::kLastPlayMode;
}

bool IsCardBack(std::uint32_t design) {
    return design < Preferences::kMaxCardBacks;
}

bool IsColour(std::uint32_t colour) {
    // A colour is 0x00BBGGRR, so the top byte must be zero: 0x00008000 passes, 0x01008000 is
    // refused.
    return (colour & 0xFF000000u) == 0;
}

// For values without a range of their own, such as the game number; the size check still applies.
bool Anything(std::uint32_t) {
    return true;
}

// --- Writing: each value as its fixed type and size ------------------------------------------

bool WriteByte(const RegistryKey& key, std::u16string_view name, std::uint8_t value) {
    const std::array<std::uint8_t, 1> bytes{value};
    return key.Write(name, REG_BINARY, bytes);
}

bool WriteDword(const RegistryKey& key, std::u16string_view name, std::uint32_t value) {
    std::vector<std::uint8_t> bytes;
    byte_io::ByteWriter(bytes).U32(value);
    return key.Write(name, REG_DWORD, bytes);
}

// The whole field: the text (cut to fit), its NUL and zero filler up to the field's size.
bool WriteText(const RegistryKey& key, std::u16string_view name, std::u16string_view text,
               std::size_t fieldUnits) {
    // Cuts at an embedded NUL or at fieldUnits - 1, whichever comes first. Without a NUL, find
    // gives npos and the minimum is the field's limit: 15 units for a field of 16.
    text = text.substr(0, std::min(text.find(u'\0'), fieldUnits - 1));
    std::vector<std::uint8_t> bytes;
    byte_io::ByteWriter out(bytes);
    for (const char16_t unit : text) {
        out.U16(unit);
    }
    // At least one unit is always left over, and that is the NUL. "Ann" in a field of 16 takes 6
    // bytes of text and 2 * 13 = 26 of zeros, 32 in all.
    out.Zeros(2 * (fieldUnits - text.size()));
    return key.Write(name, REG_NONE, bytes);
}

bool WriteAll(const RegistryKey& key, const Preferences& p) {
    ce::registry::ChangeGroup together;  // one transaction, one sync
    bool written = WriteByte(key, u"failed", p.failed);
    // The write stands left of && so that it is carried out even after an earlier one failed; one
    // failure does not keep the remaining values from being written.
    written = WriteByte(key, u"timedGame", p.timedGame) && written;
    written = WriteDword(key, u"timeLimit", p.timeLimit) && written;
    written = WriteDword(key, u"gameType", p.gameType) && written;
    written = WriteByte(key, u"animation", p.animation) && written;
    written = WriteByte(key, u"playMode", p.playMode) && written;
    written = WriteDword(key, u"bgColor", p.bgColor) && written;
    written = WriteByte(key, u"softkeyMenu", p.softkeyMenu) && written;
    written = WriteDword(key, u"cardBack", p.cardBack) && written;
    written = WriteByte(key, u"showTimer", p.showTimer) && written;
    written = WriteByte(key, u"advPileView", p.advPileView) && written;
    written = WriteByte(key, u"keyboardNavAlg", p.keyboardNavAlg) && written;
    written = WriteDword(key, u"curGameNumber", p.curGameNumber) && written;
    written =
        WriteText(key, u"lastEnteredName", p.lastEnteredName, Preferences::kNameUnits) && written;
    written = WriteText(key, u"skinFolder", p.skinFolder, Preferences::kFolderUnits) && written;
    written =
        WriteText(key, u"skinFilename", p.skinFilename, Preferences::kFileNameUnits) && written;
    written = WriteDword(key, u"skinUniqueID", p.skinUniqueID) && written;
    written = WriteByte(key, u"winnableOnly", p.winnableOnly) && written;
    written = WriteByte(key, u"warnLost", p.warnLost) && written;
    // End comes first for the same reason: the group is ended whether or not every write
    // succeeded.
    return together.End() && written;
}

// --- Reading: a value counts only with its exact size and inside its range --------------------

bool ReadByte(const RegistryKey& key, std::u16string_view name, std::uint8_t& value,
              bool (*valid)(std::uint32_t)) {
    std::array<std::uint8_t, 1> bytes{};
    std::size_t length = 0;
    // The size is compared before the content is judged. On any refusal the caller's value is left
    // alone, which is how the defaults survive in Load.
    if (!key.Read(name, bytes, length) || length != bytes.size() || !valid(bytes[0])) {
        return false;
    }
    value = bytes[0];
    return true;
}

bool ReadDword(const RegistryKey& key, std::u16string_view name, std::uint32_t& value,
               bool (*valid)(std::uint32_t)) {
    std::array<std::uint8_t, 4> bytes{};
    std::size_t length = 0;
    if (!key.Read(name, bytes, length) || length != bytes.size()) {
        return false;
    }
    const std::uint32_t read = byte_io::ByteReader(bytes).U32();
    if (!valid(read)) {
        return false;
    }
    value = read;
    return true;
}

// Up to the first NUL. A value that fills its whole field without a NUL is refused.
bool ReadText(const RegistryKey& key, std::u16string_view name, std::u16string& text,
              std::size_t fieldUnits) {
    // Room for exactly the whole field, so a longer stored value makes the key's Read fail and is
    // refused.
    std::vector<std::uint8_t> bytes(2 * fieldUnits);
    std::size_t length = 0;
    if (!key.Read(name, bytes, length)) {
        return false;
    }
    byte_io::ByteReader in(std::span<const std::uint8_t>(bytes).first(length));
    std::u16string read;
    // Takes whole units only; an odd last byte is ignored. An empty value yields an empty text and
    // counts as read.
    while (in.Remaining() >= 2) {
        const char16_t unit = in.U16();
        if (unit == u'\0') {
            text = std::move(read);
            return true;
        }
        read += unit;
    }
    // Reached only when no NUL was found. In a field of 16, 15 units still leave room for one and
    // are accepted, 16 are not.
    if (read.size() >= fieldUnits) {
        return false;
    }
    text = std::move(read);
    return true;
}

}  // namespace

bool Preferences::KeyboardPlay() const {
    return playMode == kPlayArrowKeys || playMode == kPlayNumberKeys || playMode == kPlayAllKeys;
}

PreferencesStore::PreferencesStore(std::u16string_view basePath,
                                   std::u16string_view defaultSkinFileName)
    : basePath_(basePath),
      prefsPath_(std::u16string(basePath) + std::u16string(kPrefsKey)),
      defaultSkinFileName_(defaultSkinFileName) {}

PreferencesStore::LoadResult PreferencesStore::Load(Preferences& prefs,
                                                    const ResetQuestion& askReset) const {
    // Stays false when the key cannot be created or opened, so that case also starts from the
    // defaults; the writes then fail and Load still answers kLoaded.
    bool existed = false;
    const RegistryKey key = RegistryKey::Create(prefsPath_, &existed);
    // A first start, or a reset after an abnormal end: every default, stored at once with the
    // run marked.
    const auto startFromDefaults = [&] {
        const bool derived = SetDefaults(prefs);
        // Set after SetDefaults, which carries over whatever failed held before. It precedes the
        // test so that the mark is in prefs even when no folder was found and nothing is written.
        prefs.failed = 1;
        if (!derived) {
            return LoadResult::kApplicationCorrupted;
        }
        WriteAll(key, prefs);
        return LoadResult::kLoaded;
    };
    if (!existed) {
        return startFromDefaults();
    }

    // Zero beforehand, so a missing or wrongly sized value counts as a run that was saved.
    std::uint8_t failed = 0;
    ReadByte(key, u"failed", failed, Anything);
    if (failed == 0) {
        WriteByte(key, u"failed", 1);
    } else if (askReset && askReset()) {
        // The previous run ended without saving, and the player chose to start afresh.
        return startFromDefaults();
    }

    // Begins with the member defaults, and each reading below replaces one only on success. prefs
    // is not touched until the whole set is moved into it.
    Preferences read;
    read.failed = 1;
    ReadByte(key, u"timedGame", read.timedGame, IsFlag);
    ReadDword(key, u"timeLimit", read.timeLimit, IsTimeLimit);
    ReadDword(key, u"gameType", read.gameType, IsGameType);
    ReadByte(key, u"animation", read.animation, IsFlag);
    std::uint8_t playMode = 0;
    if (ReadByte(key, u"playMode", playMode, IsPlayMode)) {
        read.playMode = playMode == 3 ? static_cast<std::uint8_t>(kPlayArrowKeys) : playMode;
    }
    ReadDword(key, u"bgColor", read.bgColor, IsColour);
    ReadByte(key, u"softkeyMenu", read.softkeyMenu, IsFlag);
    ReadDword(key, u"cardBack", read.cardBack, IsCardBack);
    ReadByte(key, u"showTimer", read.showTimer, IsFlag);
    ReadByte(key, u"advPileView", read.advPileView, IsFlag);
    ReadByte(key, u"keyboardNavAlg", read.keyboardNavAlg, IsFlag);
    ReadDword(key, u"curGameNumber", read.curGameNumber, Anything);
    ReadText(key, u"lastEnteredName", read.lastEnteredName, Preferences::kNameUnits);
    // A derived folder lives in memory only, until the next save writes it.
    if (!ReadText(key, u"skinFolder", read.skinFolder, Preferences::kFolderUnits) &&
        !DeriveSkinFolder(read.skinFolder)) {
        prefs = std::move(read);
        return LoadResult::kApplicationCorrupted;
    }
    if (!ReadText(key, u"skinFilename", read.skinFilename, Preferences::kFileNameUnits)) {
        // The default name is known only to the store, not to Preferences, so it has to be filled
        // in here.
        read.skinFilename = defaultSkinFileName_;
    }
    ReadDword(key, u"skinUniqueID", read.skinUniqueID, Anything);
    ReadByte(key, u"winnableOnly", read.winnableOnly, IsFlag);
    ReadByte(key, u"warnLost", read.warnLost, IsFlag);
    prefs = std::move(read);
    return LoadResult::kLoaded;
}

bool PreferencesStore::SetDefaults(Preferences& prefs) const {
    Preferences defaults;
    // These two describe the run and not the player's choices, so a reset from the options keeps
    // them.
    defaults.failed = prefs.failed;
    defaults.refreshNeeded = prefs.refreshNeeded;
    defaults.skinFilename = defaultSkinFileName_;
    // On failure the folder stays empty, while the other defaults still reach prefs.
    const bool derived = DeriveSkinFolder(defaults.skinFolder);
    prefs = std::move(defaults);
    return derived;
}

bool PreferencesStore::Save(Preferences& prefs) const {
    // Must precede WriteAll, which stores the field as it finds it. It stays 0 in memory even if
    // the writing fails.
    prefs.failed = 0;
    const RegistryKey key = RegistryKey::Create(prefsPath_);
    return key.IsOpen() && WriteAll(key, prefs);
}

bool PreferencesStore::SaveWhileRunning(Preferences& prefs) const {
    prefs.failed = 1;
    const RegistryKey key = RegistryKey::Create(prefsPath_);
    return key.IsOpen() && WriteAll(key, prefs);
}

bool PreferencesStore::FindSharedFolder(std::u16string& folder) const {
    const RegistryKey key = RegistryKey::Open(basePath_ + std::u16string(kInstallKey));
    std::u16string installDir;
    if (!key.IsOpen() || !ReadText(key, kInstallValue, installDir, Preferences::kFolderUnits)) {
        return false;
    }
    // The installation folder's parent, looked for from the second-to-last character on so
    // that a trailing backslash is passed over.
    std::u16string shared = installDir;
    // "\Apps\Game\" and "\Apps\Game" both give "\Apps\Shared Data". The length test keeps size() -
    // 2 from wrapping below zero. A text that is too short or has no earlier backslash is used as
    // the shared folder unchanged.
    if (installDir.size() >= 2) {
        const std::size_t slash = installDir.rfind(u'\\', installDir.size() - 2);
        if (slash != std::u16string::npos) {
            shared = installDir.substr(0, slash + 1) + std::u16string(kSharedFolderName);
        }
    }
    if (shared.size() >= Preferences::kFolderUnits) {
        return false;
    }
    folder = std::move(shared);
    return true;
}

bool PreferencesStore::DeriveSkinFolder(std::u16string& folder) const {
    std::u16string shared;
    if (!FindSharedFolder(shared)) {
        return false;
    }
    // Continues the example to "\Apps\Shared Data\Skins". The work is done on a local, so folder
    // changes only on success.
    shared += kSkinsFolderName;
    // A folder that does not fit its field would be stored cut, naming another folder.
    if (shared.size() >= Preferences::kFolderUnits) {
        return false;
    }
    folder = std::move(shared);
    return true;
}

}  // namespace records
