/*
 * Builds the definitions and card layouts that the engine tests run on, and checks a game's state
 * for consistency. Definitions come from game sources run through the assembler or from tables
 * filled in by hand, and Load serializes either kind into a game. Arrange then edits a saved
 * record and restores it, so it needs a loaded game. PileCards and InvariantBreak read the state
 * back through the game's public accessors.
 */
#include "game_fixtures.h"

#include <sstream>

#include "soldbasm/definition_assembler.h"

namespace engine::testing {

namespace {

std::string GameSource(std::string_view game) {
    return std::string(PATIORA_GAME_SOURCES) + "/" + std::string(game) + ".gamedef";
}

// The source is read once, on first use, and the lines are shared by all later calls. A failed
// read is therefore reported in the test that first needs them.
const std::vector<soldbasm::SourceLine>& SharedBlocks() {
    static const std::vector<soldbasm::SourceLine> lines = [] {
        std::vector<soldbasm::SourceLine> read;
        std::string error;
        EXPECT_TRUE(
            soldbasm::ReadSourceLines(GameSource("shared"), soldbasm::ReadHostFile, read, error))
            << error;
        return read;
    }();
    return lines;
}

// Uses EXPECT because ASSERT needs a function returning void. After a refused line the caller
// still receives whatever program holds, and the test goes on, marked as failed.
std::vector<std::uint8_t> AssembleLine(std::string_view text, soldbasm::ProgramCheck check) {
    std::vector<std::uint8_t> program;
    std::string error;
    EXPECT_TRUE(soldbasm::AssembleInstructions(text, program, error, SharedBlocks(), check))
        << error << " in: " << text;
    return program;
}

soldbasm::SoldbImage ShippedTables(std::string_view game) {
    const std::string path = GameSource(game);
    std::vector<soldbasm::SourceLine> lines;
    soldbasm::SoldbImage image;
    std::string error;
    // The && skips assembly when reading fails, so error still describes the read.
    EXPECT_TRUE(soldbasm::ReadSourceLines(path, soldbasm::ReadHostFile, lines, error) &&
                soldbasm::AssembleDefinition(lines, path, image, error))
        << error;
    return image;
}

// A pile of the shipped kind: proportional x, absolute y, dealt face up, active, conditions on.
PileDef MakePile(std::int16_t x, std::int16_t y, std::uint8_t fan, std::uint16_t dealCount,
                 std::uint16_t pickUp, std::uint16_t drop) {
    PileDef pile;
    pile.x = x;
    pile.y = y;
    pile.xMode = kPlaceProportional;
    pile.yMode = kPlaceFromStart;
    pile.fanDirection = fan;
    pile.dealFaceUp = 1;
    pile.active = 1;
    pile.dealCount = dealCount;
    pile.pickUpProgram = pickUp;
    pile.dropProgram = drop;
    pile.conditionsEnabled = 1;
    pile.reachMode = 1;
    return pile;
}

}  // namespace

std::vector<std::uint8_t> Assemble(std::string_view text) {
    return AssembleLine(text, soldbasm::ProgramCheck::kChecked);
}

std::vector<std::uint8_t> AssembleRaw(std::string_view text) {
    return AssembleLine(text, soldbasm::ProgramCheck::kRaw);
}

// Assembled once per test program and returned as a copy, so a test can change its tables without
// affecting later tests.
soldbasm::SoldbImage FortalisTables() {
    static const soldbasm::SoldbImage tables = ShippedTables("fortalis");
    return tables;
}

soldbasm::SoldbImage PenelopesWebTables() {
    static const soldbasm::SoldbImage tables = ShippedTables("penelopes_web");
    return tables;
}

// The game receives the serialized bytes, so a test that edits its tables afterwards has to call
// this again. A failed ASSERT leaves this function only, not the calling test.
void Load(SolitaireGame& game, const soldbasm::SoldbImage& tables) {
    ASSERT_TRUE(game.LoadDefinition(tables.Serialize(), kQvgaCardMetrics));
}

// The pile state gives the length and each card claims the slot of its own position. An unclaimed
// slot stays kAny: with count 3 and cards 4 and 9 at positions 0 and 2, the result is {4, kAny,
// 9}. A negative count gives an empty list, and positions outside the count are ignored.
std::vector<std::uint16_t> PileCards(const SolitaireGame& game, std::uint16_t pile) {
    std::vector<std::uint16_t> cards(
        static_cast<std::size_t>(std::max<int>(game.Pile(pile).count, 0)), kAny);
    for (std::size_t id = 0; id < game.CardCount(); ++id) {
        const CardState& card = game.Card(static_cast<std::uint16_t>(id));
        if (card.pile == pile && card.position >= 0 &&
            static_cast<std::size_t>(card.position) < cards.size()) {
            cards[static_cast<std::size_t>(card.position)] = static_cast<std::uint16_t>(id);
        }
    }
    return cards;
}

std::string InvariantBreak(const SolitaireGame& game) {
    std::ostringstream out;
    std::vector<int> counts(game.PileCount(), 0);
    for (std::size_t id = 0; id < game.CardCount(); ++id) {
        const CardState& card = game.Card(static_cast<std::uint16_t>(id));
        if (card.pile >= game.PileCount()) {
            out << "card " << id << " in no pile; ";
            // Skips the tally, as this pile number would index past the end of counts.
            continue;
        }
        ++counts[card.pile];
    }
    for (std::uint16_t pile = 0; pile < game.PileCount(); ++pile) {
        if (counts[pile] != game.Pile(pile).count) {
            out << "pile " << pile << " count " << game.Pile(pile).count << " holds "
                << counts[pile] << "; ";
        }
        for (const std::uint16_t card : PileCards(game, pile)) {
            if (card == kAny) {
                out << "pile " << pile << " has a gap; ";
            }
        }
        const bool freeAccess = game.Pile(pile).freeAccess != 0;
        const std::uint16_t top = game.TopCard(pile);
        for (std::size_t id = 0; id < game.CardCount() && !freeAccess; ++id) {
            const CardState& card = game.Card(static_cast<std::uint16_t>(id));
            // Outside free-access piles, the flag must be set on the top card and clear on the
            // rest. In {0, 1, 2}, a set flag on card 1 is reported, and so is a clear one on card
            // 2.
            if (card.pile == pile && (card.acceptsCards != 0) != (id == top)) {
                out << "card " << id << " accepts-cards flag wrong; ";
            }
        }
    }
    return out.str();
}

soldbasm::SoldbImage SandboxTables(std::uint16_t cardCount, std::uint16_t pileCount) {
    soldbasm::SoldbImage tables;
    tables.gameId = 7;
    tables.keptWords = {3, 1, 1};
    tables.cardSize = 1;
    tables.name = "Test Game";
    tables.rulesText = "rules";
    tables.initialPermissions = {{kAny, kAny}};
    for (std::uint16_t id = 0; id < cardCount; ++id) {
        // Card 14 gets suit 2, rank 2. Suits wrap after four, so card 52 has suit 1, rank 1 again.
        tables.cards.push_back({0, static_cast<std::uint8_t>(1 + (id / 13) % 4),
                                static_cast<std::uint8_t>(1 + id % 13)});
    }
    for (std::uint16_t pile = 0; pile < pileCount; ++pile) {
        tables.piles.push_back(MakePile(static_cast<std::int16_t>(10 * pile), 10, kFanDown,
                                        pile == 0 ? cardCount : 0, 0, 0));
    }
    tables.programs = {Assemble("PUSH 0"), Assemble("PUSH 1"), Assemble("FIRST SECOND ADD")};
    tables.events = {{kEventAutomatic}};
    // Program 1 answers no, which keeps the automatic event 0 from firing in any scan. Events that
    // tests add get ids from 1.
    tables.conditions = {{1, 0, kAny}};
    tables.conditionLinks = {{0, 0}};
    return tables;
}

// Starting from a real deal gives a complete record, of which only the card bytes and pile counts
// are overwritten. Other pile settings, including those changed by start events, carry over. Pile
// numbers, positions and counts are stored low byte first.
void Arrange(SolitaireGame& game, const std::vector<std::vector<std::uint16_t>>& piles) {
    game.NewGame(1);
    std::vector<std::uint8_t> record = game.SavedRecord(0);
    // Card states start at byte 6, pile states follow; rewrite both in place.
    const std::size_t pilesAt = 6 + CardState::kSize * game.CardCount();
    // Runs over all piles, not just the listed ones, because pile 0 still carries its dealt count
    // and must drop to 0 when it is given no cards.
    for (std::size_t p = 0; p < game.PileCount(); ++p) {
        const std::vector<std::uint16_t> cards =
            p < piles.size() ? piles[p] : std::vector<std::uint16_t>{};
        for (std::size_t position = 0; position < cards.size(); ++position) {
            const std::size_t at = 6 + CardState::kSize * cards[position];
            const bool top = position + 1 == cards.size();
            record[at] = 1;
            record[at + 1] = 1;
            record[at + 2] = top ? 1 : 0;
            record[at + 4] = static_cast<std::uint8_t>(p);
            record[at + 5] = static_cast<std::uint8_t>(p >> 8);
            record[at + 6] = static_cast<std::uint8_t>(position);
            record[at + 7] = static_cast<std::uint8_t>(position >> 8);
        }
        const std::size_t count = pilesAt + PileState::kSize * p + 10;
        record[count] = static_cast<std::uint8_t>(cards.size());
        record[count + 1] = static_cast<std::uint8_t>(cards.size() >> 8);
    }
    std::uint32_t seconds = 0;
    ASSERT_TRUE(game.RestoreRecord(record, seconds)) << "arrangement must name every card once";
}

}  // namespace engine::testing
