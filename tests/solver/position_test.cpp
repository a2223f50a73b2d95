// The search's fast position against the engine, played side by side from dealt games of every
// game: the moves found and their order, the position after each move and after taking it back,
// moves the engine refuses, the drop test, the keys and the won flag.
#include <gtest/gtest.h>

#include <map>
#include <random>
#include <sstream>

#include "solver/move_generator.h"
#include "solver/position.h"
#include "solver/solver.h"
#include "solver/state_key.h"
#include "game_fixtures.h"
#include "solver_fixtures.h"

namespace solver {
namespace {

using namespace solver::testing;

constexpr std::size_t kTableAllowance = std::size_t{64} << 20;

// The first difference between the two, or "" when they hold the same position.
std::string Difference(const Position& position, const engine::SolitaireGame& game) {
    std::ostringstream out;
    if (position.IsWon() != game.IsWon()) {
        out << "won flag " << position.IsWon();
    }
    for (std::uint16_t p = 0; p < game.PileCount() && out.tellp() == 0; ++p) {
        if (!(position.Pile(p) == game.Pile(p)) || position.TopCard(p) != game.TopCard(p)) {
            out << "pile " << p;
        }
    }
    for (std::uint16_t id = 0; id < game.CardCount() && out.tellp() == 0; ++id) {
        const engine::CardState& card = game.Card(id);
        if (!(position.Card(id) == card) || position.CardAt(card.pile, card.position) != id) {
            out << "card " << id;
        }
    }
    return out.str();
}

// Equal fast keys exactly where the engine's keys are equal.
class KeyAgreement {
  public:
    explicit KeyAgreement(const engine::SolitaireGame& game) : engineKeys_(game) {}

    ::testing::AssertionResult Check(Position& position, const engine::SolitaireGame& game) {
        std::vector<std::uint64_t> fast(position.KeyWords());
        std::vector<std::uint64_t> slow(engineKeys_.Words());
        if (!position.EncodeKey(fast.data()) || !engineKeys_.Encode(game, slow.data())) {
            return ::testing::AssertionFailure() << "no key";
        }
        const auto [toSlow, newFast] = fastToSlow_.try_emplace(fast, slow);
        const auto [toFast, newSlow] = slowToFast_.try_emplace(slow, fast);
        if (toSlow->second != slow || toFast->second != fast) {
            return ::testing::AssertionFailure() << "keys disagree";
        }
        return ::testing::AssertionSuccess();
    }
    std::size_t Distinct() const { return fastToSlow_.size(); }

  private:
    StateKey engineKeys_;
    std::map<std::vector<std::uint64_t>, std::vector<std::uint64_t>> fastToSlow_;
    std::map<std::vector<std::uint64_t>, std::vector<std::uint64_t>> slowToFast_;
};

// Plays deals 1 to deals of the loaded game at random, mostly forward, on the position and the
// engine side by side, checking them against each other at every step. The counts are added to.
void PlayAlongside(engine::SolitaireGame& game, std::uint32_t deals, std::uint32_t seed,
                   std::size_t& positions, std::size_t& distinctKeys) {
    std::mt19937 random(seed);
    std::vector<engine::FoundMove> expected;
    std::vector<engine::FoundMove> fast;
    for (std::uint32_t deal = 1; deal <= deals; ++deal) {
        game.NewGame(deal);
        ASSERT_TRUE(Position::CanModel(game));
        Position position(game, kTableAllowance);
        KeyAgreement keys(game);
        for (int step = 0; step < 100; ++step) {
            SCOPED_TRACE(::testing::Message() << "deal " << deal << " step " << step);
            ASSERT_EQ(Difference(position, game), "");
            EngineMoves(game, expected);
            position.Generate(fast);
            ASSERT_EQ(fast, expected);
            ASSERT_TRUE(keys.Check(position, game));
            ++positions;
            // Any card onto any pile: the drop test, and a move the engine may refuse.
            const engine::FoundMove any{static_cast<std::uint16_t>(random() % game.CardCount()),
                                        static_cast<std::uint16_t>(random() % game.PileCount())};
            ASSERT_EQ(position.CanDrop(any.source, any.destination),
                      game.CanDrop(any.source, any.destination));
            const bool made = position.Make(any);
            ASSERT_EQ(made, PlayMove(game, any));
            if (made) {
                ASSERT_EQ(Difference(position, game), "");
                position.Unmake();
                ASSERT_TRUE(game.UndoStep());
                ASSERT_EQ(Difference(position, game), "");
            }
            if (expected.empty()) {
                break;
            }
            // Mostly forward, now and then a step back.
            if (random() % 5 == 0 && position.Depth() > 0) {
                position.Unmake();
                ASSERT_TRUE(game.UndoStep());
            } else {
                const engine::FoundMove move = expected[random() % expected.size()];
                ASSERT_TRUE(position.Make(move));
                ASSERT_TRUE(PlayMove(game, move));
            }
        }
        distinctKeys += keys.Distinct();
    }
}

TEST(PositionTest, PlaysEveryGameAsTheEngineDoes) {
    for (const int type :
         {kFortalis, kPenelopesWeb, kSelectiveCastle, kStreetsAndAlleys, kStronghold}) {
        SCOPED_TRACE(type);
        engine::SolitaireGame game;
        LoadBuiltin(game, type);
        std::size_t positions = 0;
        std::size_t distinctKeys = 0;
        PlayAlongside(game, 4, static_cast<std::uint32_t>(type) + 7, positions, distinctKeys);
        EXPECT_GT(positions, 200u);
        EXPECT_GT(distinctKeys, 30u);
    }
}

TEST(PositionTest, LiftsRunsOfCardsAsTheEngineDoes) {
    // The shipped games lift top cards only. Here the tableau lifts any run (program 3 of the
    // first game, "always"), or any run but one whose lowest card is an Ace (program 3 of the
    // second, which reads the run to its end).
    struct Case {
        soldbasm::SoldbImage tables;
        std::uint32_t seed;
    };
    const Case cases[] = {{engine::testing::PenelopesWebTables(), 11},
                          {engine::testing::FortalisTables(), 12}};
    for (const Case& c : cases) {
        soldbasm::SoldbImage tables = c.tables;
        for (std::uint16_t p = 0; p < 8; ++p) {
            tables.piles[p].pickUpProgram = 3;
        }
        engine::SolitaireGame game;
        engine::testing::Load(game, tables);
        std::size_t positions = 0;
        std::size_t distinctKeys = 0;
        PlayAlongside(game, 1, c.seed, positions, distinctKeys);
        EXPECT_GT(positions, 50u);
    }
}

TEST(PositionTest, TheWinningMoveSetsTheWonFlagAndTakingItBackClearsIt) {
    const std::string clubs = "Ac 2c 3c 4c 5c 6c 7c 8c 9c 10c Jc Qc Kc";
    const std::string diamonds = "Ad 2d 3d 4d 5d 6d 7d 8d 9d 10d Jd Qd Kd";
    const std::string hearts = "Ah 2h 3h 4h 5h 6h 7h 8h 9h 10h Jh Qh Kh";
    const std::string spades = "As 2s 3s 4s 5s 6s 7s 8s 9s 10s Js Qs";
    struct Case {
        int type;
        std::vector<std::string> piles;
        int baseRank;
        std::uint16_t foundation;
    };
    const Case cases[] = {
        {kFortalis, {"Ks", "", "", "", "", "", "", "", clubs, diamonds, hearts, spades}, 0, 11},
        {kSelectiveCastle,
         {clubs, diamonds, hearts, spades, "", "", "", "", "", "", "", "Ks"},
         1,
         3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        engine::SolitaireGame game;
        LoadBuiltin(game, c.type);
        Place(game, c.piles, c.baseRank);
        ASSERT_TRUE(Position::CanModel(game));
        Position position(game, kTableAllowance);
        const engine::FoundMove win{CardId(game, "Ks"), c.foundation};
        ASSERT_TRUE(position.Make(win));
        ASSERT_TRUE(PlayMove(game, win));
        EXPECT_TRUE(position.IsWon());
        EXPECT_EQ(Difference(position, game), "");
        position.Unmake();
        EXPECT_FALSE(position.IsWon());
    }
}

TEST(PositionTest, AGameWithoutADealIsNotModelled) {
    engine::SolitaireGame game;
    LoadBuiltin(game, kFortalis);
    EXPECT_FALSE(Position::CanModel(game));
}

}  // namespace
}  // namespace solver
