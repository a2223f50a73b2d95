// The five built-in games played on the engine: they load, deal the documented layouts, follow
// their rules, and keep the game record sound through random play.
#include <algorithm>
#include <cstdint>
#include <map>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/solitaire_game.h"
#include "games/builtin_definitions.h"

namespace {

using engine::SolitaireGame;
using Layout = std::vector<std::vector<std::uint16_t>>;  // per pile, card ids bottom to top

// These are the indices BuiltinDefinition() takes, so their order must match that of the built-in
// definitions; several tests also run through them by counting up to kBuiltinDefinitionCount.
constexpr int kFortalis = 0;
constexpr int kPenelopesWeb = 1;
constexpr int kSelectiveCastle = 2;
constexpr int kStreetsAndAlleys = 3;
constexpr int kStronghold = 4;

bool Load(SolitaireGame& game, int type) {
    return game.LoadDefinition(BuiltinDefinition(type), engine::kQvgaCardMetrics);
}

// Turns the per-card records into per-pile lists. Piles are filled with kAny up to their stated
// count, then each card writes its id at its position. A card out of range is skipped and an
// unclaimed slot stays kAny, so a damaged record shows up as a wrong layout instead of a write
// outside the vectors.
Layout CurrentLayout(const SolitaireGame& game) {
    Layout layout(game.PileCount());
    for (std::size_t p = 0; p < layout.size(); ++p) {
        layout[p].assign(static_cast<std::size_t>(game.Pile(static_cast<std::uint16_t>(p)).count),
                         engine::kAny);
    }
    for (std::uint16_t c = 0; c < game.CardCount(); ++c) {
        const engine::CardState& card = game.Card(c);
        if (card.pile < layout.size() && card.position >= 0 &&
            static_cast<std::size_t>(card.position) < layout[card.pile].size()) {
            layout[card.pile][static_cast<std::size_t>(card.position)] = c;
        }
    }
    return layout;
}

// The invariants between player actions: every card in one pile, positions 0 to count - 1 each
// once, counts matching, and exactly the top card accepting cards where the engine keeps the
// flags.
::testing::AssertionResult RecordIsSound(const SolitaireGame& game) {
    std::vector<std::vector<int>> seen(game.PileCount());
    for (std::size_t p = 0; p < seen.size(); ++p) {
        const int count = game.Pile(static_cast<std::uint16_t>(p)).count;
        // A negative count has to be caught here, before the cast below turns it into an enormous
        // size.
        if (count < 0) {
            return ::testing::AssertionFailure() << "pile " << p << " count " << count;
        }
        seen[p].assign(static_cast<std::size_t>(count), 0);
    }
    for (std::uint16_t c = 0; c < game.CardCount(); ++c) {
        const engine::CardState& card = game.Card(c);
        // The range tests come first so that seen is indexed only within bounds. The last term
        // also marks the slot: the post-increment yields 0 for the first card at a position and 1
        // for a second, so two cards in one place fail.
        if (card.pile >= seen.size() || card.position < 0 ||
            static_cast<std::size_t>(card.position) >= seen[card.pile].size() ||
            seen[card.pile][static_cast<std::size_t>(card.position)]++ != 0) {
            return ::testing::AssertionFailure()
                   << "card " << c << " at pile " << card.pile << " position " << card.position;
        }
        const engine::PileState& pile = game.Pile(card.pile);
        const bool top = card.position == pile.count - 1;
        // Where freeAccess is 0, the flag must agree with being on top: in a pile of 3 it is set
        // at position 2 and clear at 0 and 1. Other piles skip this test.
        if (pile.freeAccess == 0 && (card.acceptsCards != 0) != top) {
            return ::testing::AssertionFailure() << "card " << c << " accepts cards "
                                                 << int{card.acceptsCards} << ", top " << top;
        }
    }
    return ::testing::AssertionSuccess();
}

// Puts the cards where the layout says (face up, movable), every card not named at the bottom of
// the rest pile, keeping everything else of the freshly dealt game.
bool Arrange(SolitaireGame& game, std::map<std::uint16_t, std::vector<std::uint16_t>> piles,
             std::uint16_t restPile) {
    // Edits a saved record and loads it back, so a test can set a position without playing to it.
    // The layout is taken by value because piles are added to it below. Ids must be below
    // CardCount() and named once, since they index the record directly.
    std::vector<std::uint8_t> record = game.SavedRecord(0);
    std::vector<bool> named(game.CardCount(), false);
    for (const auto& [pile, cards] : piles) {
        for (const std::uint16_t c : cards) {
            named[c] = true;
        }
    }
    // Creates the rest pile if the layout does not name it. The reference stays valid while later
    // lookups add piles, because std::map does not move its elements.
    std::vector<std::uint16_t>& rest = piles[restPile];
    std::vector<std::uint16_t> unnamed;
    for (std::uint16_t c = 0; c < game.CardCount(); ++c) {
        if (!named[c]) {
            unnamed.push_back(c);
        }
    }
    // The unnamed cards go underneath, so a card that a test names for the rest pile stays on top.
    rest.insert(rest.begin(), unnamed.begin(), unnamed.end());
    // The record is treated as a 6-byte head, 8 bytes per card, then 32 per pile. With 52 cards
    // the piles start at 6 + 416 = 422, and the count of pile 2 is at 422 + 64 + 10 = 496. A
    // change to the saved format has to be followed here.
    const std::size_t pilesAt = 6 + 8 * game.CardCount();
    for (std::size_t p = 0; p < game.PileCount(); ++p) {
        // A pile absent from the layout is created empty by this lookup, so it gets count 0 and
        // loses its dealt cards.
        const auto& cards = piles[static_cast<std::uint16_t>(p)];
        record[pilesAt + 32 * p + 10] = static_cast<std::uint8_t>(cards.size());
        record[pilesAt + 32 * p + 11] = 0;
        for (std::size_t i = 0; i < cards.size(); ++i) {
            std::uint8_t* state = &record[6 + 8 * cards[i]];
            state[0] = 1;
            state[1] = 1;
            // The last card alone accepts others, the same top-card rule that RecordIsSound tests.
            // Byte 3 is not written and keeps its dealt value.
            state[2] = i + 1 == cards.size() ? 1 : 0;
            state[4] = static_cast<std::uint8_t>(p);
            state[5] = 0;
            state[6] = static_cast<std::uint8_t>(i);
            state[7] = 0;
        }
    }
    std::uint32_t seconds = 0;
    return game.RestoreRecord(record, seconds);
}

// A card id is an index into the loaded definition's card table, so it is looked up and not
// computed from suit and rank. Returns kAny if no card matches.
std::uint16_t CardOf(const SolitaireGame& game, int suit, int rank) {
    const auto& cards = game.Definition().cards;
    for (std::size_t c = 0; c < cards.size(); ++c) {
        if (cards[c].suit == suit && cards[c].rank == rank) {
            return static_cast<std::uint16_t>(c);
        }
    }
    return engine::kAny;
}

TEST(BuiltinGames, EveryDefinitionLoadsOnEveryScreen) {
    const char* const names[] = {"Fortalis", "Penelope's Web", "Selective Castle",
                                 "Streets and Alleys", "Stronghold"};
    for (const engine::CardMetrics& metrics :
         {engine::kQvgaCardMetrics, engine::kQvgaIntermediateCardMetrics,
          engine::kVgaCardMetrics}) {
        for (int type = 0; type < kBuiltinDefinitionCount; ++type) {
            SolitaireGame game;
            ASSERT_TRUE(game.LoadDefinition(BuiltinDefinition(type), metrics)) << names[type];
            EXPECT_EQ(game.Definition().Name(), names[type]);
            EXPECT_EQ(game.Definition().CardCount(), 52u);
            EXPECT_EQ(game.Definition().PileCount(), type == kStronghold ? 13u : 12u);
            game.NewGame(1);
            EXPECT_TRUE(RecordIsSound(game)) << names[type];
        }
    }
}

TEST(BuiltinGames, GameOneDealsTheDocumentedLayouts) {
    SolitaireGame game;
    ASSERT_TRUE(Load(game, kFortalis));
    game.NewGame(1);
    // Piles 0 to 7 are the tableau with six cards each, and piles 8 to 11 are foundations that
    // start with cards 0 to 3: 8 * 6 + 4 = 52.
    EXPECT_EQ(CurrentLayout(game), (Layout{{24, 49, 12, 43, 42, 16},
                                           {44, 11, 41, 47, 19, 17},
                                           {10, 40, 46, 14, 37, 27},
                                           {4, 22, 45, 39, 20, 48},
                                           {36, 34, 23, 33, 32, 5},
                                           {25, 13, 7, 6, 8, 51},
                                           {30, 9, 15, 50, 35, 21},
                                           {26, 38, 31, 18, 29, 28},
                                           {0},
                                           {1},
                                           {2},
                                           {3}}));

    ASSERT_TRUE(Load(game, kPenelopesWeb));
    game.NewGame(1);
    const Layout penelope = CurrentLayout(game);
    // The same game number gives a closely related deal: the six cards of Fortalis pile 0 come
    // first, then 44, the first card of its pile 1. The next pile starts with card 0 where
    // Fortalis, which has card 0 on a foundation, shows 11.
    EXPECT_EQ(penelope[0], (std::vector<std::uint16_t>{24, 49, 12, 43, 42, 16, 44}));
    EXPECT_EQ(penelope[1], (std::vector<std::uint16_t>{0, 41, 47, 19, 17, 10, 40}));
    EXPECT_EQ(penelope[4], (std::vector<std::uint16_t>{32, 5, 25, 13, 7, 6}));
    for (std::size_t foundation = 8; foundation < 12; ++foundation) {
        EXPECT_TRUE(penelope[foundation].empty()) << foundation;
    }
}

// One rule question on an arranged layout. Cards are (suit, rank); piles not named hold the
// remaining cards in the rest pile.
struct Card {
    int suit;
    int rank;
};
// The cards in piles run from bottom to top, as Arrange() expects them. restPile must be a pile
// that plays no part in the question, because it receives the cards that are not named.
struct RuleCase {
    const char* what;
    int type;
    std::map<std::uint16_t, std::vector<Card>> piles;
    std::uint16_t restPile;
    Card card;
    std::uint16_t destination;  // kAny: ask whether the card may be lifted
    bool expected;
};

TEST(BuiltinGames, RulesOfEachGame) {
    const std::uint16_t lift = engine::kAny;
    // The rest pile is tableau pile 0, except in Selective Castle, where piles 0 to 3 are the
    // foundations and the rest goes to 4. Arrange() empties unnamed foundations too, so the
    // starting cards of Fortalis join the rest unless a case names them. An entry such as {1, {}}
    // changes nothing; it shows that the case is about a space.
    const RuleCase cases[] = {
        {"Fortalis: a foundation Ace stays", kFortalis, {{8, {{2, 1}}}}, 0, {2, 1}, lift, false},
        {"Fortalis: other foundation cards go back",
         kFortalis,
         {{8, {{2, 1}, {2, 2}}}, {1, {{1, 3}}}},
         0,
         {2, 2},
         1,
         true},
        {"Fortalis: foundation builds up in suit",
         kFortalis,
         {{8, {{2, 1}}}, {1, {{2, 2}}}},
         0,
         {2, 2},
         8,
         true},
        {"Fortalis: foundation refuses another suit",
         kFortalis,
         {{8, {{2, 1}}}, {1, {{3, 2}}}},
         0,
         {3, 2},
         8,
         false},
        {"Fortalis: tableau builds down in any suit",
         kFortalis,
         {{1, {{3, 9}}}, {2, {{1, 8}}}},
         0,
         {1, 8},
         1,
         true},
        {"Fortalis: tableau refuses two ranks down",
         kFortalis,
         {{1, {{3, 9}}}, {2, {{1, 7}}}},
         0,
         {1, 7},
         1,
         false},
        {"Fortalis: tableau refuses a higher card",
         kFortalis,
         {{1, {{3, 9}}}, {2, {{1, 10}}}},
         0,
         {1, 10},
         1,
         false},
        {"Fortalis: a space takes any card",
         kFortalis,
         {{1, {}}, {2, {{1, 7}}}},
         0,
         {1, 7},
         1,
         true},
        {"Fortalis: only the top card lifts",
         kFortalis,
         {{2, {{1, 7}, {1, 6}}}},
         0,
         {1, 7},
         lift,
         false},
        {"Penelope's Web: a Queen cannot fill a space",
         kPenelopesWeb,
         {{1, {}}, {2, {{4, 12}}}},
         0,
         {4, 12},
         1,
         false},
        {"Penelope's Web: a King fills a space",
         kPenelopesWeb,
         {{1, {}}, {2, {{4, 13}}}},
         0,
         {4, 13},
         1,
         true},
        {"Penelope's Web: an empty foundation takes any Ace",
         kPenelopesWeb,
         {{2, {{3, 1}}}},
         0,
         {3, 1},
         9,
         true},
        {"Penelope's Web: an empty foundation refuses a Two",
         kPenelopesWeb,
         {{2, {{3, 2}}}},
         0,
         {3, 2},
         9,
         false},
        {"Penelope's Web: foundation builds up in suit",
         kPenelopesWeb,
         {{9, {{3, 1}}}, {2, {{3, 2}}}},
         0,
         {3, 2},
         9,
         true},
        {"Penelope's Web: foundation cards go back",
         kPenelopesWeb,
         {{9, {{3, 1}}}},
         0,
         {3, 1},
         lift,
         true},
        {"Streets and Alleys: a Queen fills a space",
         kStreetsAndAlleys,
         {{1, {}}, {2, {{4, 12}}}},
         0,
         {4, 12},
         1,
         true},
        {"Streets and Alleys: no wrap from Ace to King",
         kStreetsAndAlleys,
         {{1, {{2, 1}}}, {2, {{4, 13}}}},
         0,
         {4, 13},
         1,
         false},
        {"Selective Castle: foundation 0 takes any first card",
         kSelectiveCastle,
         {{5, {{2, 7}}}},
         4,
         {2, 7},
         0,
         true},
        {"Selective Castle: the other foundations wait",
         kSelectiveCastle,
         {{5, {{2, 7}}}},
         4,
         {2, 7},
         1,
         false},
        {"Selective Castle: a King goes on an Ace",
         kSelectiveCastle,
         {{5, {{2, 1}}}, {6, {{3, 13}}}},
         4,
         {3, 13},
         5,
         true},
        {"Selective Castle: tableau builds down in any suit",
         kSelectiveCastle,
         {{5, {{2, 9}}}, {6, {{3, 8}}}},
         4,
         {3, 8},
         5,
         true},
        {"Selective Castle: foundation cards never lift",
         kSelectiveCastle,
         {{0, {{2, 7}}}},
         4,
         {2, 7},
         lift,
         false},
        {"Stronghold: an empty cell takes any card",
         kStronghold,
         {{2, {{4, 6}}}},
         0,
         {4, 6},
         12,
         true},
        {"Stronghold: an occupied cell takes nothing",
         kStronghold,
         {{12, {{1, 7}}}, {2, {{4, 6}}}},
         0,
         {4, 6},
         12,
         false},
        {"Stronghold: the cell card plays on",
         kStronghold,
         {{12, {{1, 7}}}, {2, {{4, 8}}}},
         0,
         {1, 7},
         2,
         true},
    };
    for (const RuleCase& c : cases) {
        SolitaireGame game;
        ASSERT_TRUE(Load(game, c.type)) << c.what;
        game.NewGame(1);
        std::map<std::uint16_t, std::vector<std::uint16_t>> piles;
        for (const auto& [pile, cards] : c.piles) {
            for (const Card& card : cards) {
                piles[pile].push_back(CardOf(game, card.suit, card.rank));
            }
        }
        ASSERT_TRUE(Arrange(game, piles, c.restPile)) << c.what;
        const std::uint16_t card = CardOf(game, c.card.suit, c.card.rank);
        // A case asks about one half of a move: whether the card may leave its pile, or whether
        // the destination takes it. The result of TryMove() would not tell which half refused.
        const bool answer =
            c.destination == lift ? game.CanPickUp(card) : game.CanDrop(card, c.destination);
        EXPECT_EQ(answer, c.expected) << c.what;
    }
}

// At first foundation 0 takes any card and the others wait. Playing a 7 there makes the automatic
// events rewrite the drop rules and marks, so that the other foundations start with a 7 as well.
// The test follows that change, checks that a second 7 does not repeat it, and undoes it.
TEST(BuiltinGames, SelectiveCastleFirstCardFixesTheBaseRank) {
    SolitaireGame game;
    ASSERT_TRUE(Load(game, kSelectiveCastle));
    game.NewGame(1);
    const auto card = [&](int suit, int rank) { return CardOf(game, suit, rank); };
    // Tableau tops: 7 of suit 2, 7 of suit 3, 8 of suit 2, King and Ace of suit 1 in order.
    ASSERT_TRUE(Arrange(game,
                        {{5, {card(2, 7)}},
                         {6, {card(3, 7)}},
                         {7, {card(2, 8)}},
                         {8, {card(1, 1), card(1, 13)}},
                         {9, {card(3, 8)}}},
                        4));
    const std::vector<std::uint8_t> before = game.SavedRecord(0);
    std::vector<engine::ChangeRecord> changes;
    // TryMove() places the card, and the base rank is set by the events run afterwards, so the
    // checks below need both calls in this order.
    ASSERT_TRUE(game.TryMove(card(2, 7), 0, changes));
    game.RunAutomaticEvents(changes);
    EXPECT_EQ(changes.size(), 8u) << "four drop rules, foundation 0's conditions, three marks";
    for (std::uint16_t foundation = 0; foundation < 4; ++foundation) {
        // The drop program is 4 plus the base rank: a 7 gives program 11, an Ace would give 5 and
        // a King 17.
        EXPECT_EQ(game.Pile(foundation).dropProgram, 4 + 7) << foundation;
    }
    for (std::uint16_t foundation = 1; foundation < 4; ++foundation) {
        EXPECT_EQ(game.Pile(foundation).markRank, 7u) << foundation;
    }
    EXPECT_EQ(game.Pile(0).conditionsEnabled, 0);
    EXPECT_TRUE(game.CanDrop(card(3, 7), 1)) << "an empty foundation takes the base rank";
    EXPECT_FALSE(game.CanDrop(card(3, 8), 1)) << "and nothing else";
    EXPECT_TRUE(game.CanDrop(card(2, 8), 0)) << "foundation 0 builds up in suit";
    EXPECT_FALSE(game.CanDrop(card(3, 8), 0));
    EXPECT_TRUE(RecordIsSound(game));

    // A later base-rank card on foundation 1 changes nothing more.
    changes.clear();
    ASSERT_TRUE(game.TryMove(card(3, 7), 1, changes));
    game.RunAutomaticEvents(changes);
    EXPECT_TRUE(changes.empty());
    EXPECT_EQ(game.Pile(1).dropProgram, 4 + 7);

    // Two moves were made, so two steps go back: what the automatic events changed is undone
    // together with the move that set them off, not as a step of its own.
    ASSERT_TRUE(game.UndoStep());
    ASSERT_TRUE(game.UndoStep());
    EXPECT_EQ(game.SavedRecord(0), before) << "undo takes the base rank back";
}

TEST(BuiltinGames, SelectiveCastleWrapsFromKingToAce) {
    SolitaireGame game;
    ASSERT_TRUE(Load(game, kSelectiveCastle));
    game.NewGame(1);
    const auto card = [&](int suit, int rank) { return CardOf(game, suit, rank); };
    // The Queen, King and Ace lie alone in their piles, so each can be lifted. The Queen makes 12
    // the base rank, and foundation 0 must then go 12, 13, 1.
    ASSERT_TRUE(Arrange(game, {{5, {card(1, 12)}}, {6, {card(1, 13)}}, {7, {card(1, 1)}}}, 4));
    std::vector<engine::ChangeRecord> changes;
    ASSERT_TRUE(game.TryMove(card(1, 12), 0, changes));
    // The events must run before the King is tried, since they replace the rule for a first card
    // with the one that builds on the Queen.
    game.RunAutomaticEvents(changes);
    ASSERT_TRUE(game.TryMove(card(1, 13), 0, changes));
    EXPECT_TRUE(game.CanDrop(card(1, 1), 0)) << "an Ace after a King";
    EXPECT_TRUE(game.TryMove(card(1, 1), 0, changes));
}

TEST(BuiltinGames, StrongholdIsWonOnlyWithAnEmptyCell) {
    SolitaireGame game;
    ASSERT_TRUE(Load(game, kStronghold));
    game.NewGame(1);
    std::map<std::uint16_t, std::vector<std::uint16_t>> piles;
    for (int suit = 1; suit <= 4; ++suit) {
        // Suits 1 to 4 fill foundations 8 to 11 from the Ace up. Suit 4 stops at 12, so its King
        // stays unnamed and Arrange() puts it alone in pile 0.
        for (int rank = 1; rank <= (suit == 4 ? 12 : 13); ++rank) {
            piles[static_cast<std::uint16_t>(7 + suit)].push_back(CardOf(game, suit, rank));
        }
    }
    const std::uint16_t king = CardOf(game, 4, 13);
    ASSERT_TRUE(Arrange(game, piles, 0));
    ASSERT_EQ(game.TopCard(0), king);

    std::vector<engine::ChangeRecord> changes;
    ASSERT_TRUE(game.TryMove(king, 12, changes));
    game.RunAutomaticEvents(changes);
    // The tableau is empty at this point, so a win test that looked at the tableau alone would
    // succeed here; a card in the cell has to hold the win back.
    EXPECT_FALSE(game.IsWon()) << "the King waits in the cell";

    changes.clear();
    ASSERT_TRUE(game.TryMove(king, 11, changes));
    game.RunAutomaticEvents(changes);
    EXPECT_TRUE(game.IsWon());
    EXPECT_EQ(changes.size(), 1u);
}

// Random legal and illegal moves, taps, undos and save/restore round trips.
TEST(BuiltinGames, RandomPlayKeepsTheRecordSound) {
    for (int type = 0; type < kBuiltinDefinitionCount; ++type) {
        for (const std::uint32_t number : {1u, 2024u, 4000000000u}) {
            SCOPED_TRACE("game type " + std::to_string(type) + " number " + std::to_string(number));
            SolitaireGame game;
            ASSERT_TRUE(Load(game, type));
            game.NewGame(number);
            const std::vector<std::uint8_t> dealt = game.SavedRecord(0);
            // The seed depends on the game number and type, so a failure can be repeated. The
            // standard does not fix how std::uniform_int_distribution draws its values, so another
            // standard library may play other moves.
            std::mt19937 random(number + static_cast<std::uint32_t>(type));
            const auto pick = [&](std::size_t n) {
                return static_cast<std::uint16_t>(
                    std::uniform_int_distribution<std::size_t>(0, n - 1)(random));
            };
            int played = 0;
            for (int action = 0; action < 300; ++action) {
                std::vector<engine::ChangeRecord> changes;
                // The roll, 0 to 99, shares out the actions: 50 play a found move, 25 try a random
                // card on a random pile, 5 tap, 12 undo and 8 save and restore. Found moves get
                // the largest share because random pairs are often illegal and would leave the
                // game near its deal.
                const int roll = pick(100);
                engine::FoundMove move;
                if (roll < 50) {
                    if (game.FindMove(pick(4), false, move)) {
                        // A found move with kAny as its destination is a tap on the pile in
                        // source, not a card move, so it goes through RunTapEvent().
                        const bool tap = move.destination == engine::kAny;
                        ASSERT_TRUE(tap ? game.RunTapEvent(move.source, changes)
                                        : game.TryMove(move.source, move.destination, changes))
                            << "a found move is playable";
                        game.RunAutomaticEvents(changes);
                        ++played;
                    } else {
                        // With no move to find, a step back lets play go on from an earlier
                        // position.
                        game.UndoStep();
                    }
                } else if (roll < 75) {
                    // The + 2 lets ids just past the end come up, 52 and 53 with 52 cards. The
                    // record must stay sound after such a call as well.
                    const std::uint16_t card = pick(game.CardCount() + 2);
                    const std::uint16_t pile = pick(game.PileCount() + 2);
                    if (game.TryMove(card, pile, changes)) {
                        game.RunAutomaticEvents(changes);
                    }
                } else if (roll < 80) {
                    if (game.RunTapEvent(pick(game.PileCount() + 1), changes)) {
                        game.RunAutomaticEvents(changes);
                    }
                } else if (roll < 92) {
                    game.UndoStep();
                } else {
                    // The undo steps have to outlast this restore, because the test ends by
                    // undoing all the way to the deal.
                    const std::vector<std::uint8_t> saved = game.SavedRecord(0);
                    std::uint32_t seconds = 0;
                    ASSERT_TRUE(game.RestoreRecord(saved, seconds));
                    ASSERT_EQ(game.SavedRecord(0), saved);
                }
                ASSERT_TRUE(RecordIsSound(game)) << "after action " << action;
            }
            EXPECT_GT(played, 50) << "the play went somewhere";
            // Unwinds the remaining steps until UndoStep() returns false, checking the record
            // after each one; the result must then equal the dealt record byte for byte.
            while (game.UndoStep()) {
                ASSERT_TRUE(RecordIsSound(game));
            }
            EXPECT_EQ(game.SavedRecord(0), dealt);
        }
    }
}

}  // namespace
