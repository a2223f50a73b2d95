/*
 * Checks how a game is turned into a byte record and read back, and how that record is kept in a
 * key-value store from one program run to the next. The record tests compare bytes at fixed
 * offsets, then damage a good record and expect it to be refused. The store tests drive SaveState
 * and RestoreState around the failed marker: a successful restore sets it to 1 and a save puts it
 * back to 0, so a saved game is accepted a second time only after another save. Deals are chosen
 * by number, and a shared helper plays moves where a record needs a history.
 */
#include <gtest/gtest.h>

#include <functional>

#include "game_fixtures.h"

namespace engine {
namespace {

constexpr std::u16string_view kBase = u"SOFTWARE\\Velmora Software\\Tessaro\\Fortalis";
constexpr std::u16string_view kKey =
    u"SOFTWARE\\Velmora Software\\Tessaro\\Fortalis\\gameState\\Fortalis";

// Plays up to the given number of moves, fewer if FindMove finds none. The first argument to
// FindMove cycles through 0, 1, 2 as i grows. Automatic events run after each move, so the flips
// they cause are recorded before the next move begins. A failed ASSERT_TRUE returns from this
// helper only; the calling test goes on.
void PlaySome(SolitaireGame& game, int moves) {
    std::vector<ChangeRecord> changes;
    FoundMove move;
    for (int i = 0; i < moves && game.FindMove(static_cast<std::uint32_t>(i % 3), false, move);
         ++i) {
        ASSERT_TRUE(game.TryMove(move.source, move.destination, changes));
        game.RunAutomaticEvents(changes);
    }
}

TEST(SavedRecord, HoldsTheWholeGameInItsFixedLayout) {
    SolitaireGame game;
    testing::Load(game, testing::FortalisTables());
    EXPECT_TRUE(game.SavedRecord(0).empty());  // nothing dealt
    game.NewGame(1);
    const auto record = game.SavedRecord(0x01020304);
    ASSERT_EQ(record.size(), 821u);
    EXPECT_EQ(record[0], 39);  // game id
    EXPECT_EQ(record[1], 0);
    EXPECT_EQ(record[2], 0x04);  // elapsed seconds, little-endian
    EXPECT_EQ(record[5], 0x01);
    // Card 24 is the bottom card of pile 0: face up, movable, not the top, pile 0, position 0.
    const std::vector<std::uint8_t> card24(record.begin() + 6 + 8 * 24,
                                           record.begin() + 14 + 8 * 24);
    EXPECT_EQ(card24, (std::vector<std::uint8_t>{1, 1, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(record[6 + 416 + 384], 1);  // one permission: ANY -> ANY
    EXPECT_EQ(record[6 + 416 + 384 + 2], 0xFF);

    PlaySome(game, 6);
    const auto played = game.SavedRecord(77);
    SolitaireGame other;
    testing::Load(other, testing::FortalisTables());
    std::uint32_t seconds = 0;
    // Restoring needs only the loaded definition, not a deal: the record supplies the cards, piles
    // and history.
    ASSERT_TRUE(other.RestoreRecord(played, seconds));
    EXPECT_EQ(seconds, 77u);
    EXPECT_EQ(other.SavedRecord(77), played);
    // The history came along: undo runs back to the deal.
    while (other.UndoStep()) {
    }
    // The elapsed time is passed to SavedRecord rather than taken from the game, so giving
    // 0x01020304 again makes the bytes comparable with the record taken before the moves.
    EXPECT_EQ(other.SavedRecord(0x01020304), record);
}

// Offsets into the record of the classic game with one permission and no counters.
constexpr std::size_t kCards = 6;
// The card table is 52 entries of 8 bytes after the 6-byte header, so the piles start at 6 + 416 =
// 422.
constexpr std::size_t kPiles = 6 + 8 * 52;
// The 12 pile entries of 32 bytes end at 806. A 2-byte permission count, one 4-byte permission and
// 5 more bytes put the history count at 817. Another permission or a counter in the definition
// would move it.
constexpr std::size_t kHistoryCount = kPiles + 32 * 12 + 2 + 4 + 4 + 1;
// Evaluates to 821, the size of a freshly dealt record: without entries the record ends right
// after the 4-byte count.
constexpr std::size_t kHistory = kHistoryCount + 4;

TEST(SavedRecord, RefusesDamagedRecordsAndLeavesNoGame) {
    SolitaireGame game;
    testing::Load(game, testing::FortalisTables());
    game.NewGame(1);
    PlaySome(game, 3);
    const auto good = game.SavedRecord(5);
    // The damages below write as far as 10 bytes into the first history entry, so the moves played
    // must have left at least one 16-byte entry.
    ASSERT_GE(good.size(), kHistory + 16);
    // Each damage breaks one rule and leaves the other bytes as they were. For example, 0xFF in
    // the high byte of card 24's position turns 0 into 0xFF00, which is -256 as a signed 16-bit
    // number.
    const struct {
        const char* name;
        std::function<void(std::vector<std::uint8_t>&)> damage;
    } damages[] = {
        {"one byte short", [](auto& r) { r.pop_back(); }},
        {"one byte too many", [](auto& r) { r.push_back(0); }},
        {"empty", [](auto& r) { r.clear(); }},
        {"another game", [](auto& r) { r[0] = 40; }},
        {"a permission count that does not fit", [](auto& r) { r[kPiles + 32 * 12] = 2; }},
        {"a history count that does not fit", [](auto& r) { r[kHistoryCount] += 1; }},
        {"a card in no pile", [](auto& r) { r[kCards + 8 * 3 + 4] = 12; }},
        {"a card in transit", [](auto& r) { r[kCards + 8 * 3 + 4] = 0xFF; }},
        {"a pile count off by one", [](auto& r) { r[kPiles + 32 * 9 + 10] += 1; }},
        {"two cards at one position", [](auto& r) { r[kCards + 8 * 24 + 6] = 1; }},
        {"a negative position", [](auto& r) { r[kCards + 8 * 24 + 7] = 0xFF; }},
        {"a move naming no pile", [](auto& r) { r[kHistory + 6] = 12; }},
        {"a move to no pile", [](auto& r) { r[kHistory + 10] = 40; }},
        {"an unknown entry type", [](auto& r) { r[kHistory] = 4; }},
        {"a flip of no card",
         [](auto& r) {
             // Type 2 makes the entry a flip, whose card number is at offset 6. Cards run from 0
             // to 51, so 52 is the first number out of range.
             r[kHistory] = 2;
             r[kHistory + 6] = 52;
         }},
        {"a change not in the table",
         [](auto& r) {
             // Type 1 makes the entry refer to a change by its index in the definition's table.
             r[kHistory] = 1;
             r[kHistory + 6] = 1;
         }},
        {"a counter not in the table", [](auto& r) { r[kHistory] = 3; }},
        {"a mark beyond 16 bits", [](auto& r) { r[kPiles + 24 + 3] = 0x80; }},
        {"a suit on a pile without card marks", [](auto& r) { r[kPiles + 28] = 1; }},
    };
    for (const auto& d : damages) {
        // A fresh copy for each case, so that damages do not add up and hide which one was
        // refused.
        auto record = good;
        d.damage(record);
        // 99 is a value the record does not hold (it was saved with 5), so it shows that a refusal
        // leaves the caller's variable alone.
        std::uint32_t seconds = 99;
        EXPECT_FALSE(game.RestoreRecord(record, seconds)) << d.name;
        // A refused record also ends the game that was in progress; nothing half restored may stay
        // behind.
        EXPECT_FALSE(game.HasRunTimePart()) << d.name;
        EXPECT_EQ(seconds, 99u) << d.name;
        FoundMove move;
        EXPECT_FALSE(game.FindMove(0, true, move)) << d.name;
        EXPECT_TRUE(game.SavedRecord(0).empty()) << d.name;
    }
    // The refusals did not unload the definition: the same object still accepts the undamaged
    // record.
    std::uint32_t seconds = 0;
    EXPECT_TRUE(game.RestoreRecord(good, seconds));
}

TEST(SavedRecord, RefusesCardMarksBeyondTheirByte) {
    SolitaireGame game;
    testing::Load(game, testing::PenelopesWebTables());  // piles 8 to 11 show card marks
    game.NewGame(1);
    const auto good = game.SavedRecord(0);
    // The rank is 24 bytes into the entry of pile 8 and the suit 4 bytes later, both 32-bit
    // little-endian. A 1 in the second byte means 256, whose low byte is 0, so a check made after
    // cutting the value to a byte would miss it.
    constexpr std::size_t kMark = kPiles + 32 * 8 + 24;
    const struct {
        std::size_t at;
        std::uint8_t byte;
        bool kept;
    } cases[] = {
        {kMark, 13, true},          // rank 13
        {kMark + 4, 4, true},       // suit 4
        {kMark + 1, 1, false},      // rank 256
        {kMark + 3, 0x80, false},   // rank 0x80000000
        {kMark + 4 + 1, 1, false},  // suit 256
        {kMark + 4 + 3, 0x7F, false},
    };
    for (const auto& c : cases) {
        auto record = good;
        record[c.at] = c.byte;
        std::uint32_t seconds = 0;
        EXPECT_EQ(game.RestoreRecord(record, seconds), c.kept) << c.at << " = " << int(c.byte);
    }
}

TEST(SaveState, WritesSizeDataAndAClearedMarkerUnderTheGamesName) {
    SolitaireGame game;
    testing::Load(game, testing::FortalisTables());
    MemoryKeyValueStore store;
    EXPECT_FALSE(game.SaveState(store, kBase, 0));  // nothing to save before a deal
    EXPECT_FALSE(store.HasKey(kKey));
    game.NewGame(4);
    ASSERT_TRUE(game.SaveState(store, kBase, 61));
    const auto* size = store.Find(kKey, u"size");
    const auto* data = store.Find(kKey, u"data");
    const auto* failed = store.Find(kKey, u"failed");
    // The pointers are dereferenced below, so a missing value has to stop the test here.
    ASSERT_TRUE(size && data && failed);
    EXPECT_EQ(size->type, ValueType::kDword);
    EXPECT_EQ(size->bytes, (std::vector<std::uint8_t>{0x35, 0x03, 0, 0}));  // 821
    EXPECT_EQ(data->type, ValueType::kBinary);
    EXPECT_EQ(data->bytes, game.SavedRecord(61));
    EXPECT_EQ(failed->bytes, std::vector<std::uint8_t>{0});
    EXPECT_EQ(game.SavedGameKey(kBase), kKey);
}

// Walks through three program starts that share one store. The marker stays at 1 from a restore
// until the next save, so a start that finds it at 1 knows that the last run restored this game
// and never saved again.
TEST(RestoreState, GuardsWithTheFailedMarker) {
    SolitaireGame game;
    testing::Load(game, testing::FortalisTables());
    MemoryKeyValueStore store;
    std::uint32_t seconds = 0;
    EXPECT_FALSE(game.RestoreState(store, kBase, seconds));  // first start: no key

    game.NewGame(4);
    PlaySome(game, 4);
    const auto record = game.SavedRecord(90);
    ASSERT_TRUE(game.SaveState(store, kBase, 90));
    SolitaireGame next;
    testing::Load(next, testing::FortalisTables());
    ASSERT_TRUE(next.RestoreState(store, kBase, seconds));
    EXPECT_EQ(seconds, 90u);
    EXPECT_EQ(next.SavedRecord(90), record);
    EXPECT_EQ(store.Find(kKey, u"failed")->bytes, std::vector<std::uint8_t>{1});
    EXPECT_EQ(store.Find(kKey, u"data")->bytes, record);  // a restore leaves the values

    // The program stopped without saving: the next start throws the saved game away.
    SolitaireGame third;
    testing::Load(third, testing::FortalisTables());
    EXPECT_FALSE(third.RestoreState(store, kBase, seconds));
    // The whole key goes, not just the marker, so a later start finds nothing to restore.
    EXPECT_FALSE(store.HasKey(kKey));
    EXPECT_FALSE(third.HasRunTimePart());

    // Saving again clears the marker, so the game survives the next start.
    ASSERT_TRUE(next.SaveState(store, kBase, 91));
    EXPECT_TRUE(third.RestoreState(store, kBase, seconds));
}

TEST(RestoreState, RefusesAStoredSizeThatDoesNotMatchTheData) {
    SolitaireGame game;
    testing::Load(game, testing::FortalisTables());
    game.NewGame(4);
    // The data is 821 bytes, 0x0335. The cases are 820, 822, the right number stored in only two
    // bytes, and 0xFFFFFFFF.
    const std::vector<std::vector<std::uint8_t>> sizes{
        {0x34, 0x03, 0, 0}, {0x36, 0x03, 0, 0}, {0x35, 0x03}, {0xFF, 0xFF, 0xFF, 0xFF}};
    for (const auto& size : sizes) {
        // A new store for each case keeps the marker and size of one case from deciding the next.
        MemoryKeyValueStore store;
        ASSERT_TRUE(game.SaveState(store, kBase, 0));
        store.CreateKey(kKey, u"appData")->WriteValue(u"size", ValueType::kDword, size);
        SolitaireGame other;
        testing::Load(other, testing::FortalisTables());
        std::uint32_t seconds = 0;
        EXPECT_FALSE(other.RestoreState(store, kBase, seconds));
        EXPECT_FALSE(other.HasRunTimePart());
        // Unlike a marker found at 1, a wrong size does not delete the key.
        EXPECT_TRUE(store.HasKey(kKey));  // the saved values are kept
    }
    MemoryKeyValueStore store;
    ASSERT_TRUE(game.SaveState(store, kBase, 0));
    // A size that is absent is refused like one that is wrong.
    store.CreateKey(kKey, u"appData")->DeleteValue(u"size");
    std::uint32_t seconds = 0;
    EXPECT_FALSE(game.RestoreState(store, kBase, seconds));
}

// Switches one object between two definitions. The key ends in the game's name, so saving or
// restoring one game leaves the other's values and marker untouched.
TEST(RestoreState, EachGameKeepsItsOwnSavedGame) {
    const auto classic = testing::FortalisTables().Serialize();
    const auto web = testing::PenelopesWebTables().Serialize();
    SolitaireGame game;
    MemoryKeyValueStore store;
    ASSERT_TRUE(game.LoadDefinition(classic, kQvgaCardMetrics));
    game.NewGame(10);
    PlaySome(game, 2);
    const auto classicRecord = game.SavedRecord(0);
    ASSERT_TRUE(game.SaveState(store, kBase, 0));

    ASSERT_TRUE(game.LoadDefinition(web, kQvgaCardMetrics));
    std::uint32_t seconds = 0;
    // The store already holds the classic game here, so this also shows that it is not picked up
    // for the wrong definition.
    EXPECT_FALSE(game.RestoreState(store, kBase, seconds));  // never saved
    game.NewGame(11);
    const auto webRecord = game.SavedRecord(0);
    ASSERT_TRUE(game.SaveState(store, kBase, 0));
    EXPECT_TRUE(
        store.HasKey(u"SOFTWARE\\Velmora Software\\Tessaro\\Fortalis\\gameState\\"
                     u"Penelope's Web"));

    ASSERT_TRUE(game.LoadDefinition(classic, kQvgaCardMetrics));
    ASSERT_TRUE(game.RestoreState(store, kBase, seconds));
    EXPECT_EQ(game.SavedRecord(0), classicRecord);
    ASSERT_TRUE(game.SaveState(store, kBase, 0));
    ASSERT_TRUE(game.LoadDefinition(web, kQvgaCardMetrics));
    ASSERT_TRUE(game.RestoreState(store, kBase, seconds));
    EXPECT_EQ(game.SavedRecord(0), webRecord);

    // A record of one game offered to the other is refused by its game id.
    std::uint32_t ignored = 0;
    EXPECT_FALSE(game.RestoreRecord(classicRecord, ignored));
}

}  // namespace
}  // namespace engine
