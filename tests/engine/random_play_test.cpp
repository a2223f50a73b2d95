/*
 * Plays seeded random games on two shipped table sets and checks the invariants after each action.
 * RandomPlay deals, then mixes suggested moves, arbitrary moves, undos, save and restore trips and
 * move searches, and a game that was not won is finally undone back to its deal. SavedRecord
 * serves as the snapshot for comparing states, and a successful TryMove is followed by
 * RunAutomaticEvents before the next check.
 */
#include <gtest/gtest.h>

#include <random>

#include "game_fixtures.h"

namespace engine {
namespace {

// Random legal and illegal moves, undos and save/restore round trips keep the invariants, and
// undoing everything returns to the deal byte for byte.
void RandomPlay(const soldbasm::SoldbImage& tables, std::uint32_t seed) {
    SolitaireGame game;
    testing::Load(game, tables);
    std::mt19937 random(seed);
    // Draws from 0 to below - 1. below must not be 0, since the subtraction would wrap to a huge
    // bound.
    const auto pick = [&random](std::size_t below) {
        return static_cast<std::uint16_t>(
            std::uniform_int_distribution<std::size_t>(0, below - 1)(random));
    };
    for (int round = 0; round < 4; ++round) {
        const std::uint32_t number = game.NewGame(random());
        const auto dealt = game.SavedRecord(0);
        std::vector<ChangeRecord> changes;
        // At most 300 actions a round, and play stops at a win.
        for (int action = 0; action < 300 && !game.IsWon(); ++action) {
            const auto before = game.SavedRecord(0);
            switch (pick(6)) {
                case 0:
                case 1: {
                    FoundMove move;
                    // A found move can have kAny as its destination, which names no pile to move
                    // to, so it is skipped.
                    if (game.FindMove(pick(4), false, move) && move.destination != kAny) {
                        ASSERT_TRUE(game.CanPickUp(move.source));
                        ASSERT_TRUE(game.CanDrop(move.source, move.destination));
                        ASSERT_TRUE(game.TryMove(move.source, move.destination, changes));
                        game.RunAutomaticEvents(changes);
                    }
                    break;
                }
                case 2: {
                    // Anything at all, cards and piles out of range included.
                    const std::uint16_t card = pick(game.CardCount() + 2);
                    const std::uint16_t pile = pick(game.PileCount() + 2);
                    // Asked before TryMove, which may change the state that the answer depends on.
                    const bool allowed = game.CanDrop(card, pile);
                    if (game.TryMove(card, pile, changes)) {
                        game.RunAutomaticEvents(changes);
                    } else {
                        // Testing allowed first keeps Pile from being called with a pile number
                        // out of range. The reverse is not demanded: TryMove may succeed where
                        // CanDrop says no, as on an empty pile without a mark.
                        ASSERT_FALSE(allowed && game.Pile(pile).active != 0);
                        ASSERT_EQ(game.SavedRecord(0), before) << "a refused move changed the game";
                    }
                    break;
                }
                case 3:
                    // The result is ignored, as there may be nothing to undo.
                    game.UndoStep();
                    break;
                case 4: {
                    MemoryKeyValueStore store;
                    ASSERT_TRUE(game.SaveState(store, u"base", 12));
                    std::uint32_t seconds = 0;
                    ASSERT_TRUE(game.RestoreState(store, u"base", seconds));
                    ASSERT_EQ(seconds, 12u);
                    ASSERT_EQ(game.SavedRecord(0), before);
                    break;
                }
                default: {
                    FoundMove any;
                    ASSERT_EQ(game.FindMove(0, true, any), game.FindMove(0, false, any));
                    break;
                }
            }
            ASSERT_EQ(testing::InvariantBreak(game), "")
                << "game " << number << " action " << action;
        }
        if (game.IsWon()) {
            continue;  // the win is not taken back
        }
        // Restores may have happened along the way, so the history has to survive them for this
        // loop to reach the deal.
        while (game.UndoStep()) {
        }
        ASSERT_EQ(game.SavedRecord(0), dealt) << "game " << number;
    }
}

TEST(RandomPlay, ClassicGameKeepsItsInvariants) {
    for (std::uint32_t seed : {1u, 2u, 3u}) {
        RandomPlay(testing::FortalisTables(), seed);
    }
}

TEST(RandomPlay, EmptyFoundationGameKeepsItsInvariants) {
    for (std::uint32_t seed : {4u, 5u, 6u}) {
        RandomPlay(testing::PenelopesWebTables(), seed);
    }
}

}  // namespace
}  // namespace engine
