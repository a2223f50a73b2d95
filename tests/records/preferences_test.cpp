// The preferences in the device registry: defaults on a first start, validation of every stored
// value, the abnormal-end question and the skin folder derived from the installation record.
#include "records/preferences.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "ce/registry.h"
#include "registry_fixture.h"

namespace records {
namespace {

using testing::Dword;
using testing::kBase;
using testing::TextBytes;

const std::u16string kPrefs = std::u16string(kBase) + u"\\prefs";
const std::u16string kInstall = std::u16string(kBase) + u"\\InstallDir";
constexpr std::u16string_view kDefaultSkin = u"VelmoraKVskn_classic_240.skn";

class PreferencesTest : public testing::RegistryTest {
  protected:
    // TextBytes adds no terminator, so it is appended here to store a complete REG_SZ text. The
    // record matters to a load that must derive the skin folder.
    void Install(std::u16string_view folder) {
        SetValue(kInstall, u"InstallDir", REG_SZ, TextBytes(std::u16string(folder) + u'\0'));
    }
    // Loads with a question that must not be asked.
    PreferencesStore::LoadResult LoadQuietly(Preferences& prefs) {
        return store_.Load(prefs, [] {
            ADD_FAILURE() << "the abnormal-end question was asked";
            return false;
        });
    }
    // Preferences with every value off its default, saved as a closing run would.
    Preferences SavedCustom() {
        Preferences prefs;
        prefs.timedGame = 0;
        prefs.timeLimit = 10;
        prefs.gameType = 4;
        prefs.animation = 0;
        prefs.playMode = 5;
        // The high byte must stay 0, or the colour would be refused on loading and come back as
        // 0x8000.
        prefs.bgColor = 0x00123456;
        prefs.softkeyMenu = 1;
        prefs.cardBack = 2;
        prefs.showTimer = 0;
        prefs.advPileView = 0;
        prefs.keyboardNavAlg = 0;
        prefs.curGameNumber = 0xDEADBEEF;
        prefs.lastEnteredName = u"Ada";
        prefs.skinFolder = u"\\My Skins";
        prefs.skinFilename = u"mine.skn";
        prefs.skinUniqueID = 0x31323334;
        prefs.winnableOnly = 1;
        prefs.warnLost = 0;
        // Saving also stores failed as 0, so a following load does not take the last run for an
        // abnormal end.
        EXPECT_TRUE(store_.Save(prefs));
        return prefs;
    }

    PreferencesStore store_{kBase, kDefaultSkin};
};

TEST_F(PreferencesTest, FirstStartWritesEveryDefaultWithTheRunMarked) {
    // A first start has no stored skin folder, so it needs the installation record to build one.
    Install(u"\\Program Files\\Cards");
    Preferences prefs;
    ASSERT_EQ(LoadQuietly(prefs), PreferencesStore::LoadResult::kLoaded);
    Preferences expected;
    // Loading marks the run as unfinished at once; the mark stays until a save clears it.
    expected.failed = 1;
    expected.skinFolder = u"\\Program Files\\Shared Data\\Skins";
    expected.skinFilename = kDefaultSkin;
    EXPECT_EQ(prefs, expected);

    // Texts are stored as whole fields padded with zeros: 16 units for the name (32 bytes), 260
    // for the folder (520) and 50 for the file name (100).
    std::vector<std::uint8_t> name(32, 0);
    std::vector<std::uint8_t> folder = TextBytes(expected.skinFolder);
    folder.resize(520, 0);
    std::vector<std::uint8_t> file = TextBytes(kDefaultSkin);
    file.resize(100, 0);
    struct Stored {
        std::u16string_view name;
        DWORD type;
        std::vector<std::uint8_t> bytes;
    };
    // Flags and the play mode take one byte as REG_BINARY, numbers take four as REG_DWORD, and the
    // padded texts carry REG_NONE.
    const Stored stored[] = {
        {u"failed", REG_BINARY, {1}},
        {u"timedGame", REG_BINARY, {1}},
        {u"timeLimit", REG_DWORD, Dword(3)},
        {u"gameType", REG_DWORD, Dword(0)},
        {u"animation", REG_BINARY, {1}},
        {u"playMode", REG_BINARY, {1}},
        {u"bgColor", REG_DWORD, Dword(0x8000)},
        {u"softkeyMenu", REG_BINARY, {0}},
        {u"cardBack", REG_DWORD, Dword(0)},
        {u"showTimer", REG_BINARY, {1}},
        {u"advPileView", REG_BINARY, {1}},
        {u"keyboardNavAlg", REG_BINARY, {1}},
        {u"curGameNumber", REG_DWORD, Dword(0)},
        {u"lastEnteredName", REG_NONE, name},
        {u"skinFolder", REG_NONE, folder},
        {u"skinFilename", REG_NONE, file},
        {u"skinUniqueID", REG_DWORD, Dword(0x30303030)},
        {u"winnableOnly", REG_BINARY, {0}},
        {u"warnLost", REG_BINARY, {1}},
    };
    // No Save was called, so finding the values after reopening shows that the load itself wrote
    // them to the file.
    Reopen();
    for (const Stored& value : stored) {
        // REG_NONE is 0, so the start value must be something else; a query that failed would
        // otherwise leave a type that looks right for the texts.
        DWORD type = 0xFF;
        EXPECT_EQ(GetValue(kPrefs, value.name, &type), value.bytes)
            << std::string(value.name.begin(), value.name.end());
        EXPECT_EQ(type, value.type) << std::string(value.name.begin(), value.name.end());
    }
}

TEST_F(PreferencesTest, SavedValuesComeBackAndEachRunIsMarkedUntilItSaves) {
    const Preferences saved = SavedCustom();
    EXPECT_EQ(GetValue(kPrefs, u"failed"), (std::vector<std::uint8_t>{0}));
    Reopen();

    Preferences loaded;
    ASSERT_EQ(LoadQuietly(loaded), PreferencesStore::LoadResult::kLoaded);
    Preferences expected = saved;
    expected.failed = 1;
    EXPECT_EQ(loaded, expected) << "no installation record needed: the folder is stored";
    // The load has set the mark again, so ending now without a save would bring the question at
    // the next start.
    EXPECT_EQ(GetValue(kPrefs, u"failed"), (std::vector<std::uint8_t>{1}));
}

// Each case damages one stored value; that value reads as its fallback and every other
// value reads as it was saved.
TEST_F(PreferencesTest, ADamagedValueTakesItsFallbackAndTheOthersAreKept) {
    struct Case {
        const char* what;
        std::u16string_view name;
        DWORD type;
        std::vector<std::uint8_t> bytes;  // empty: the value is deleted
        // Applies the expected fallback to a copy of the saved preferences, so a change to another
        // value shows as a difference.
        std::function<void(Preferences&)> expect;
    };
    // Sixteen letters fill the 32-byte field exactly. With a terminator they take 34 bytes, too
    // long for the field; without one they fit but leave no room for an end. Both read as an empty
    // name, while a short text without its end, such as Bo, is still accepted.
    std::vector<std::uint8_t> longName = TextBytes(u"Sixteen letters!");
    longName.resize(34, 0);
    std::vector<std::uint8_t> fullName = TextBytes(u"Sixteen letters!");
    // The cases stand on both sides of some limits: card back 254 stays and 255 falls back to 0; a
    // time limit of 2 stays, while 0 and 1441 minutes fall back to 3. A wrong size is refused
    // whatever the bytes say: four zero bytes for timedGame give the default 1, not 0.
    const Case cases[] = {
        {"play mode 3 is the keyboard",
         u"playMode",
         REG_BINARY,
         {3},
         [](Preferences& p) { p.playMode = 2; }},
        {"play mode 4 stays", u"playMode", REG_BINARY, {4}, [](Preferences& p) { p.playMode = 4; }},
        {"play mode past 5", u"playMode", REG_BINARY, {6}, [](Preferences& p) { p.playMode = 1; }},
        {"time limit the options do not offer", u"timeLimit", REG_DWORD, Dword(2),
         [](Preferences& p) { p.timeLimit = 2; }},
        {"time limit 0", u"timeLimit", REG_DWORD, Dword(0),
         [](Preferences& p) { p.timeLimit = 3; }},
        {"time limit past a day", u"timeLimit", REG_DWORD, Dword(24 * 60 + 1),
         [](Preferences& p) { p.timeLimit = 3; }},
        {"game type 7", u"gameType", REG_DWORD, Dword(7), [](Preferences& p) { p.gameType = 0; }},
        {"card back 254", u"cardBack", REG_DWORD, Dword(254),
         [](Preferences& p) { p.cardBack = 254; }},
        {"card back 255", u"cardBack", REG_DWORD, Dword(255),
         [](Preferences& p) { p.cardBack = 0; }},
        {"card back 2147483647", u"cardBack", REG_DWORD, Dword(0x7FFFFFFF),
         [](Preferences& p) { p.cardBack = 0; }},
        {"check box 2", u"showTimer", REG_BINARY, {2}, [](Preferences& p) { p.showTimer = 1; }},
        {"navigation 2",
         u"keyboardNavAlg",
         REG_BINARY,
         {2},
         [](Preferences& p) { p.keyboardNavAlg = 1; }},
        {"colour with a high byte", u"bgColor", REG_DWORD, Dword(0x01000000),
         [](Preferences& p) { p.bgColor = 0x8000; }},
        {"number of two bytes",
         u"curGameNumber",
         REG_DWORD,
         {1, 2},
         [](Preferences& p) { p.curGameNumber = 0; }},
        {"flag of four bytes", u"timedGame", REG_BINARY, Dword(0),
         [](Preferences& p) { p.timedGame = 1; }},
        {"name of 17 units", u"lastEnteredName", REG_NONE, longName,
         [](Preferences& p) { p.lastEnteredName.clear(); }},
        {"name of 16 units without its end", u"lastEnteredName", REG_NONE, fullName,
         [](Preferences& p) { p.lastEnteredName.clear(); }},
        {"short name without its end", u"lastEnteredName", REG_NONE, TextBytes(u"Bo"),
         [](Preferences& p) { p.lastEnteredName = u"Bo"; }},
        {"skin file missing",
         u"skinFilename",
         REG_NONE,
         {},
         [](Preferences& p) { p.skinFilename = kDefaultSkin; }},
        {"skin identifier missing",
         u"skinUniqueID",
         REG_DWORD,
         {},
         [](Preferences& p) { p.skinUniqueID = 0x30303030; }},
        {"a store without the solver's settings",
         u"winnableOnly",
         REG_BINARY,
         {},
         [](Preferences& p) { p.winnableOnly = 0; }},
        {"lost warning of 2", u"warnLost", REG_BINARY, {2}, [](Preferences& p) { p.warnLost = 1; }},
        {"skin folder missing",
         u"skinFolder",
         REG_NONE,
         {},
         [](Preferences& p) { p.skinFolder = u"\\Program Files\\Shared Data\\Skins"; }},
    };
    // The case without a stored skin folder builds it from this record.
    Install(u"\\Program Files\\Cards");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Saving anew each time brings back the value damaged by the case before and clears the
        // mark its load left at 1, which would otherwise raise the question in LoadQuietly.
        Preferences expected = SavedCustom();
        if (c.bytes.empty()) {
            DeleteValue(kPrefs, c.name);
        } else {
            SetValue(kPrefs, c.name, c.type, c.bytes);
        }
        c.expect(expected);
        expected.failed = 1;
        Preferences loaded;
        ASSERT_EQ(LoadQuietly(loaded), PreferencesStore::LoadResult::kLoaded);
        EXPECT_EQ(loaded, expected);
    }
}

TEST_F(PreferencesTest, ACorrectedValueIsWrittenBackAtTheNextSave) {
    SavedCustom();
    SetValue(kPrefs, u"playMode", REG_BINARY, {3});
    Preferences prefs;
    ASSERT_EQ(LoadQuietly(prefs), PreferencesStore::LoadResult::kLoaded);
    // Load turned 3 into 2 in prefs, and Save writes what prefs holds.
    ASSERT_TRUE(store_.Save(prefs));
    EXPECT_EQ(GetValue(kPrefs, u"playMode"), (std::vector<std::uint8_t>{2}));
}

TEST_F(PreferencesTest, AnUnsavedRunLeadsToTheQuestionAndOnlyYesResets) {
    Install(u"\\Cards");
    for (const bool reset : {false, true}) {
        SCOPED_TRACE(reset ? "Yes" : "No");
        const Preferences saved = SavedCustom();
        SetValue(kPrefs, u"failed", REG_BINARY, {1});  // the last run never saved
        int asked = 0;
        Preferences prefs;
        // The answer is given by the callback: true resets to the defaults, false keeps the stored
        // values. Either way the load succeeds.
        ASSERT_EQ(store_.Load(prefs,
                              [&] {
                                  ++asked;
                                  return reset;
                              }),
                  PreferencesStore::LoadResult::kLoaded);
        EXPECT_EQ(asked, 1);
        Preferences expected;
        if (reset) {
            expected.skinFolder = u"\\Shared Data\\Skins";
            expected.skinFilename = kDefaultSkin;
        } else {
            expected = saved;
        }
        expected.failed = 1;
        EXPECT_EQ(prefs, expected);
        EXPECT_EQ(GetValue(kPrefs, u"failed"), (std::vector<std::uint8_t>{1}));
        // The registry is read directly: after Yes the defaults are already stored by the load
        // itself, with no save; after No the saved 4 is untouched.
        EXPECT_EQ(GetValue(kPrefs, u"gameType"), Dword(reset ? 0 : 4)) << "what is stored";
    }
}

TEST_F(PreferencesTest, TheSkinFolderIsTheInstallationsSharedFolder) {
    struct Case {
        std::u16string installDir;
        std::u16string skinFolder;
    };
    // The last folder of the path is replaced by Shared Data\Skins, with a closing backslash
    // ignored. A name without a backslash has no parent to cut back to, so Skins is added to the
    // name itself.
    const Case cases[] = {
        {u"\\Program Files\\Cards", u"\\Program Files\\Shared Data\\Skins"},
        {u"\\Program Files\\Cards\\", u"\\Program Files\\Shared Data\\Skins"},
        {u"\\Cards", u"\\Shared Data\\Skins"},
        {u"Cards", u"Cards\\Skins"},
    };
    for (const Case& c : cases) {
        Install(c.installDir);
        Preferences prefs;
        EXPECT_TRUE(store_.SetDefaults(prefs));
        EXPECT_EQ(prefs.skinFolder, c.skinFolder);
    }
}

TEST_F(PreferencesTest, WithoutAUsableInstallationRecordTheApplicationIsCorrupted) {
    struct Case {
        const char* what;
        std::function<void()> setUp;
    };
    // The installation folder has 1 + 245 + 6 = 252 units and would itself fit into 260. Its
    // parent has 246, and the 18 units of \Shared Data\Skins bring the result to 264, past the
    // field.
    const std::u16string tooLong = u"\\" + std::u16string(245, u'x') + u"\\Cards";
    const Case cases[] = {
        {"no record", [] {}},
        {"the key without its value",
         [] {
             SetValue(kInstall, u"other", REG_SZ, {0, 0});
         }},
        {"a folder too long for its field", [&] { Install(tooLong); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.setUp();
        Preferences prefs;
        EXPECT_EQ(LoadQuietly(prefs), PreferencesStore::LoadResult::kApplicationCorrupted);
        EXPECT_FALSE(GetValue(kPrefs, u"failed")) << "nothing is saved";
        // Removes what this case left, so the next one starts without preferences and without an
        // installation record.
        DeleteKey(kPrefs);
        DeleteKey(kInstall);
    }
}

}  // namespace
}  // namespace records
