/*
 * Sets up positions for the solver tests and gives them independent answers to compare the solver
 * with. Positions are written by editing the bytes of a saved record and restoring it, so the
 * offsets here must match the engine's record layout. The same records let the plain search jump
 * between positions and let a winning line be replayed on a fresh game.
 */
#include "solver_fixtures.h"

#include <gtest/gtest.h>

#include <deque>
#include <set>
#include <sstream>

#include "games/builtin_definitions.h"
#include "solver/move_generator.h"
#include "solver/solver.h"

namespace solver::testing {

namespace {

// The saved record without its history (entries and their count): the whole position.
std::vector<std::uint8_t> Position(const engine::SolitaireGame& game) {
    // The history sits at the end of the record. Cutting it off makes a position reached by two
    // different routes compare equal.
    std::vector<std::uint8_t> record = game.SavedRecord(0);
    record.resize(record.size() - 4 - engine::HistoryEntry::kSize * game.GameHistory().Count());
    return record;
}

// Stores the low byte first: 0x0102 becomes 02 01.
void PutU16(std::vector<std::uint8_t>& record, std::size_t at, std::uint16_t value) {
    record[at] = static_cast<std::uint8_t>(value);
    record[at + 1] = static_cast<std::uint8_t>(value >> 8);
}

}  // namespace

// A failed ASSERT returns from this helper only; the calling test runs on with the failure
// recorded.
void LoadBuiltin(engine::SolitaireGame& game, int type) {
    ASSERT_TRUE(game.LoadDefinition(BuiltinDefinition(type), engine::kQvgaCardMetrics));
}

// The last character is the suit and all before it the rank, so "10h" splits into "10" and "h". An
// unknown card records a failure and yields id 0.
std::uint16_t CardId(const engine::SolitaireGame& game, const std::string& text) {
    static const std::string ranks[] = {"A", "2", "3",  "4", "5", "6", "7",
                                        "8", "9", "10", "J", "Q", "K"};
    static const std::string suits = "cdhs";
    const std::string rank = text.substr(0, text.size() - 1);
    const auto suit = suits.find(text.back());
    const auto& cards = game.Definition().cards;
    for (std::size_t id = 0; id < cards.size(); ++id) {
        // Suits count from 1 in the order c, d, h, s. The npos test comes first because npos + 1
        // wraps to 0, and the rank is checked before it indexes the names.
        if (suit != std::string::npos && cards[id].suit == suit + 1 && cards[id].rank >= 1 &&
            cards[id].rank <= 13 && ranks[cards[id].rank - 1] == rank) {
            return static_cast<std::uint16_t>(id);
        }
    }
    ADD_FAILURE() << "no card " << text;
    return 0;
}

// Each string lists a pile from bottom to top. A deal is made first to get a complete record,
// whose card and pile entries are then overwritten.
void Place(engine::SolitaireGame& game, const std::vector<std::string>& piles, int baseRank) {
    game.NewGame(1);
    std::vector<std::uint8_t> record = game.SavedRecord(0);
    const std::size_t pilesAt = 6 + engine::CardState::kSize * game.CardCount();
    for (std::size_t p = 0; p < game.PileCount(); ++p) {
        std::vector<std::uint16_t> cards;
        std::istringstream words(p < piles.size() ? piles[p] : "");
        for (std::string word; words >> word;) {
            cards.push_back(CardId(game, word));
        }
        for (std::size_t position = 0; position < cards.size(); ++position) {
            const std::size_t at = 6 + engine::CardState::kSize * cards[position];
            record[at] = 1;
            record[at + 1] = 1;
            // Only the last card of a pile gets this flag.
            record[at + 2] = position + 1 == cards.size() ? 1 : 0;
            PutU16(record, at + 4, static_cast<std::uint16_t>(p));
            PutU16(record, at + 6, static_cast<std::uint16_t>(position));
        }
        // Written for empty piles too, otherwise the count from the deal would remain.
        PutU16(record, pilesAt + engine::PileState::kSize * p + 10,
               static_cast<std::uint16_t>(cards.size()));
    }
    if (baseRank > 0) {
        // As after the first foundation card: every foundation builds from the base rank and
        // the base can no longer change.
        for (std::size_t p = 0; p < 4; ++p) {
            // Base rank 7 is stored as 11. Only the first four piles are changed, so a base rank
            // suits a game whose foundations are those piles.
            PutU16(record, pilesAt + engine::PileState::kSize * p + 12,
                   static_cast<std::uint16_t>(4 + baseRank));
        }
        record[pilesAt + 20] = 0;
    }
    std::uint32_t seconds = 0;
    ASSERT_TRUE(game.RestoreRecord(record, seconds)) << "every card must be placed once";
}

// Searches breadth first without any pruning. The answer is true for a win, false once all
// reachable positions are exhausted, and empty when more than limit positions were seen.
std::optional<bool> PlainSearchFindsWin(engine::SolitaireGame& game, std::size_t limit) {
    const std::vector<std::uint8_t> start = game.SavedRecord(0);
    std::set<std::vector<std::uint8_t>> seen{Position(game)};
    std::deque<std::vector<std::uint8_t>> queue{start};
    std::optional<bool> answer = false;
    std::vector<engine::FoundMove> moves;
    std::uint32_t seconds = 0;
    // An empty optional does not equal false, so both a win and giving up end the loop.
    while (!queue.empty() && answer == false) {
        const std::vector<std::uint8_t> here = queue.front();
        queue.pop_front();
        game.RestoreRecord(here, seconds);
        EngineMoves(game, moves);
        for (const engine::FoundMove& move : moves) {
            if (!PlayMove(game, move)) {
                continue;
            }
            if (game.IsWon()) {
                answer = true;
                break;
            }
            // Duplicates are judged without history, while the queue keeps whole records because
            // those can be restored.
            if (seen.insert(Position(game)).second) {
                queue.push_back(game.SavedRecord(0));
            }
            if (seen.size() > limit) {
                answer = std::nullopt;
                break;
            }
            // The next move was generated for this position, so it must be played from here.
            game.RestoreRecord(here, seconds);
        }
    }
    // The caller gets its game back at the start position, however the search ended.
    game.RestoreRecord(start, seconds);
    return answer;
}

// The win must come with the last move: a line that goes on after it fails, as does one with a
// refused move.
bool LineWins(int type, const std::vector<std::uint8_t>& record,
              const std::vector<engine::FoundMove>& line) {
    engine::SolitaireGame replay;
    if (!replay.LoadDefinition(BuiltinDefinition(type), engine::kQvgaCardMetrics)) {
        return false;
    }
    std::uint32_t seconds = 0;
    if (!replay.RestoreRecord(record, seconds)) {
        return false;
    }
    for (const engine::FoundMove& move : line) {
        if (replay.IsWon() || !PlayMove(replay, move)) {
            return false;
        }
    }
    return replay.IsWon();
}

}  // namespace solver::testing
