// The saved game through the real registry, and where the program's keys lie.
#include "records/registry_store.h"

#include <gtest/gtest.h>

#include "ce/registry.h"
#include "ce/resources.h"
#include "engine/solitaire_game.h"
#include "games/builtin_definitions.h"
#include "records/registry_paths.h"
#include "registry_fixture.h"

namespace records {
namespace {

using testing::kBase;

class SavedGameTest : public testing::RegistryTest {
  protected:
    static void Load(engine::SolitaireGame& game, int gameType) {
        ASSERT_TRUE(game.LoadDefinition(BuiltinDefinition(gameType), engine::kQvgaCardMetrics));
    }
    // A few hinted moves, so that the history has something to undo.
    static void Play(engine::SolitaireGame& game, int moves) {
        std::vector<engine::ChangeRecord> changes;
        engine::FoundMove move;
        // Plays the moves the game itself finds and stops early when none is left, so fewer than
        // asked may be played.
        for (int i = 0; i < moves && game.FindMove(0, false, move); ++i) {
            ASSERT_TRUE(game.TryMove(move.source, move.destination, changes));
            game.RunAutomaticEvents(changes);
        }
    }

    RegistryKeyValueStore store_;
};

TEST_F(SavedGameTest, AGameRoundTripsThroughTheRegistryWithItsHistory) {
    engine::SolitaireGame played;
    Load(played, 1);
    played.NewGame(12345);
    Play(played, 4);
    // Without any history the undo loop below would end at once and prove nothing.
    ASSERT_GT(played.GameHistory().Count(), 0u);
    ASSERT_TRUE(played.SaveState(store_, kBase, 321));
    Reopen();

    const std::u16string key = std::u16string(kBase) + u"\\gameState\\Penelope's Web";
    EXPECT_EQ(GetValue(key, u"failed"), (std::vector<std::uint8_t>{0}));
    DWORD type = 0;
    // The size is a value of its own beside the data and must equal its length.
    EXPECT_EQ(GetValue(key, u"size", &type), testing::Dword(played.SavedRecord(321).size()));
    EXPECT_EQ(type, REG_DWORD);
    EXPECT_EQ(GetValue(key, u"data", &type), played.SavedRecord(321));
    EXPECT_EQ(type, REG_BINARY);

    engine::SolitaireGame restored;
    Load(restored, 1);
    std::uint32_t seconds = 0;
    ASSERT_TRUE(restored.RestoreState(store_, kBase, seconds));
    EXPECT_EQ(seconds, 321u);
    // Comparing the saved records compares the whole stored state; the time is part of the record,
    // so both sides must be given 321.
    EXPECT_EQ(restored.SavedRecord(seconds), played.SavedRecord(321));
    while (restored.UndoStep()) {
    }
    engine::SolitaireGame dealt;
    Load(dealt, 1);
    // The same number gives the same deal, so this game shows the state the undone one must return
    // to. Both records take 0 seconds, so that the time makes no difference.
    dealt.NewGame(12345);
    EXPECT_EQ(restored.SavedRecord(0), dealt.SavedRecord(0)) << "undone back to the deal";
}

TEST_F(SavedGameTest, AGameRestoredAndNeverSavedAgainIsThrownAway) {
    engine::SolitaireGame game;
    Load(game, 0);
    game.NewGame(7);
    ASSERT_TRUE(game.SaveState(store_, kBase, 5));
    const std::u16string key = std::u16string(kBase) + u"\\gameState\\Fortalis";

    std::uint32_t seconds = 0;
    // Restoring sets failed to 1, and a save would set it back to 0. The next attempt finds the
    // mark still there, refuses the game and deletes its key.
    ASSERT_TRUE(game.RestoreState(store_, kBase, seconds));
    EXPECT_EQ(GetValue(key, u"failed"), (std::vector<std::uint8_t>{1}));
    Reopen();  // the program ends without saving

    EXPECT_FALSE(game.RestoreState(store_, kBase, seconds));
    EXPECT_FALSE(KeyExists(key));
    EXPECT_FALSE(game.RestoreState(store_, kBase, seconds)) << "nothing left to restore";
}

TEST_F(SavedGameTest, EachGameKeepsItsOwnSavedState) {
    engine::SolitaireGame game;
    // Both games are saved before either is restored, with numbers 102 and 104 and times of 2 and
    // 4 seconds, so one state written over the other would show.
    for (const int gameType : {2, 4}) {
        Load(game, gameType);
        game.NewGame(static_cast<std::uint32_t>(100 + gameType));
        ASSERT_TRUE(game.SaveState(store_, kBase, static_cast<std::uint32_t>(gameType)));
    }
    for (const int gameType : {2, 4}) {
        engine::SolitaireGame dealt;
        Load(dealt, gameType);
        dealt.NewGame(static_cast<std::uint32_t>(100 + gameType));
        // The definition comes first because the saved state lies under the name of the loaded
        // game.
        Load(game, gameType);
        std::uint32_t seconds = 0;
        ASSERT_TRUE(game.RestoreState(store_, kBase, seconds));
        EXPECT_EQ(seconds, static_cast<std::uint32_t>(gameType));
        EXPECT_EQ(game.SavedRecord(0), dealt.SavedRecord(0));
    }
}

TEST(RegistryPaths, TheBasePathCarriesTheEditionNameFromTheStringTable) {
    EXPECT_EQ(LoadRegistryBasePath(GetModuleHandleW(nullptr)), kBase);
    EXPECT_EQ(GameRecordPath(kBase, u"bestScores", u"Penelope's Web"),
              std::u16string(kBase) + u"\\bestScores\\Penelope's Web");
    // 0xC1 & 0x7F = 0x41, the letter A.
    EXPECT_EQ(GameKeyName("Stronghold\xC1"), u"StrongholdA") << "low 7 bits of each byte";
}

}  // namespace
}  // namespace records
