// The canonical key: which piles the five games let it exchange, that exchanged piles give one
// key and different positions different keys; the visited table keeps the line of play.
#include <gtest/gtest.h>

#include "solver/state_key.h"
#include "solver/visited_table.h"
#include "solver_fixtures.h"

namespace solver {
namespace {

using namespace solver::testing;
using Groups = std::vector<std::vector<std::uint16_t>>;

TEST(StateKeyTest, GroupsThePilesEachGameTreatsAlike) {
    const Groups tableauAndFoundations = {{0, 1, 2, 3, 4, 5, 6, 7}, {8, 9, 10, 11}};
    struct Case {
        int type;
        Groups groups;
    };
    const Case cases[] = {
        {kFortalis, tableauAndFoundations},
        {kPenelopesWeb, tableauAndFoundations},
        // The base-rank events name the foundations one by one.
        {kSelectiveCastle, {{0}, {1}, {2}, {3}, {4, 5, 6, 7, 8, 9, 10, 11}}},
        {kStreetsAndAlleys, tableauAndFoundations},
        {kStronghold, {{0, 1, 2, 3, 4, 5, 6, 7}, {8, 9, 10, 11}, {12}}},
    };
    for (const Case& c : cases) {
        engine::SolitaireGame game;
        LoadBuiltin(game, c.type);
        game.NewGame(1);
        EXPECT_EQ(InterchangeablePiles(game), c.groups) << c.type;
    }
}

TEST(StateKeyTest, ExchangedPilesShareAKeyAndOtherPositionsDoNot) {
    engine::SolitaireGame game;
    LoadBuiltin(game, kStronghold);
    const std::vector<std::string> foundations = {
        "Ac 2c 3c 4c 5c 6c 7c 8c 9c 10c", "Ad 2d 3d 4d 5d 6d 7d 8d 9d 10d Jd Qd Kd",
        "Ah 2h 3h 4h 5h 6h 7h 8h 9h 10h Jh Qh Kh", "As 2s 3s 4s 5s 6s 7s 8s 9s 10s Js Qs Ks"};
    const auto keyOf = [&](std::vector<std::string> tableau, const std::string& cell,
                           std::vector<std::string> homes) {
        tableau.resize(8);
        tableau.insert(tableau.end(), homes.begin(), homes.end());
        tableau.push_back(cell);
        Place(game, tableau);
        StateKey key(game);
        std::vector<std::uint64_t> words(key.Words());
        EXPECT_TRUE(key.Encode(game, words.data()));
        return words;
    };
    const auto key = keyOf({"Jc Qc", "Kc"}, "", foundations);
    EXPECT_EQ(keyOf({"", "", "", "", "", "Kc", "", "Jc Qc"}, "", foundations), key);
    std::vector<std::string> exchanged = {foundations[3], foundations[1], foundations[2],
                                          foundations[0]};
    EXPECT_EQ(keyOf({"Jc Qc", "Kc"}, "", exchanged), key);
    EXPECT_NE(keyOf({"Qc Jc", "Kc"}, "", foundations), key);
    EXPECT_NE(keyOf({"Jc", "Kc"}, "Qc", foundations), key);
}

TEST(VisitedTableTest, ReplacesOldEntriesButNeverThoseOnTheLine) {
    // Room for a few buckets only: most of the keys added must replace others.
    VisitedTable table(1, 4096);
    std::vector<std::uint64_t> line;
    for (std::uint64_t k = 1; k <= 5000; ++k) {
        const bool onLine = k % 100 == 0;
        ASSERT_TRUE(table.Add(&k, onLine));
        if (onLine) {
            line.push_back(k);
        }
    }
    EXPECT_GT(table.Replaced(), 0u);
    EXPECT_LE(table.PeakBytes(), 4096u);
    for (std::uint64_t k : line) {
        EXPECT_FALSE(table.Add(&k, false)) << k << " was on the line";
    }
    std::uint64_t newest = 5000;
    EXPECT_FALSE(table.Add(&newest, false));
    table.MarkOnLine(&line.front(), false);
}

// Near the end of a search the table may be told to keep its size: it then replaces old entries
// as if its budget were reached, and remembers what it still holds.
TEST(VisitedTableTest, KeepsItsSizeOnceToldToStopGrowing) {
    VisitedTable table(1, std::size_t{1} << 30);
    for (std::uint64_t k = 1; k <= 100000; ++k) {
        table.Add(&k, false);
    }
    EXPECT_GT(table.LastGrowth().count(), 0);
    const std::size_t bytes = table.Bytes();
    table.StopGrowing();
    for (std::uint64_t k = 100001; k <= 400000; ++k) {
        ASSERT_TRUE(table.Add(&k, false));
    }
    EXPECT_EQ(table.Bytes(), bytes);
    EXPECT_GT(table.Replaced(), 0u);
    std::uint64_t newest = 400000;
    EXPECT_FALSE(table.Add(&newest, false));
}

}  // namespace
}  // namespace solver
