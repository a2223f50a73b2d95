/*
 * Turns bytes into calls on a game, so that a fuzzer can drive the engine through moves, taps,
 * undo and saving. PlayScript reads a step number and then that step's arguments, and calls Fail
 * when the engine contradicts itself. SampleScript writes a script in the same encoding for the
 * seed corpora, so the two must change together.
 */
#include "play_script.h"

#include "fuzz_input.h"

namespace fuzz {

namespace {

// The values are the step numbers in stored inputs. Inserting or reordering steps gives existing
// inputs another meaning, and kStepCount must stay last, as step bytes are reduced by it.
enum Step : std::uint8_t {
    kNewGame,
    kMove,
    kTap,
    kAutomatic,
    kUndo,
    kFoundMove,
    kFindTap,
    kAsk,
    kRoundTrip,
    kRestart,
    kAcceptsCards,
    kStartEvents,
    kStepCount
};

// Bounds the time one input can take, however long it is.
constexpr int kMaxSteps = 300;

// The two extra values reach just past the last card, so the engine's range checks are tried as
// well: with 52 cards the result runs from 0 to 53.
std::uint16_t AnyCard(const engine::SolitaireGame& game, byte_io::ByteReader& in) {
    return static_cast<std::uint16_t>(in.U16() % (game.CardCount() + 2));
}

std::uint16_t AnyPile(const engine::SolitaireGame& game, byte_io::ByteReader& in) {
    return static_cast<std::uint16_t>(in.U16() % (game.PileCount() + 2));
}

// Saves and restores through a fresh store, then compares the record with the one taken before.
// The restore goes into the same game, so later steps play on from the restored state.
void RoundTrip(engine::SolitaireGame& game, std::uint32_t seconds) {
    const std::vector<std::uint8_t> before = game.SavedRecord(seconds);
    engine::MemoryKeyValueStore store;
    if (!game.SaveState(store, u"fuzz", seconds)) {
        return;  // nothing to save
    }
    std::uint32_t restored = 0;
    if (!game.RestoreState(store, u"fuzz", restored) || restored != seconds ||
        game.SavedRecord(seconds) != before) {
        Fail("a saved game does not restore to the same game");
    }
}

}  // namespace

void PlayScript(engine::SolitaireGame& game, byte_io::ByteReader& in) {
    std::vector<engine::ChangeRecord> changes;
    // Stops when the input is used up. The last step may lack some argument bytes, and the reader
    // then supplies zeros.
    for (int step = 0; step < kMaxSteps && in.Remaining() > 0; ++step) {
        changes.clear();
        switch (in.U8() % kStepCount) {
            case kNewGame:
                game.NewGame(in.U32());
                break;
            case kMove: {
                const std::uint16_t card = AnyCard(game, in);
                const std::uint16_t pile = AnyPile(game, in);
                // Automatic events follow only a move that was made; a refused card or pile is
                // normal here, as both are arbitrary.
                if (game.TryMove(card, pile, changes)) {
                    game.RunAutomaticEvents(changes);
                }
                break;
            }
            case kTap:
                if (game.RunTapEvent(AnyPile(game, in), changes)) {
                    game.RunAutomaticEvents(changes);
                }
                break;
            case kAutomatic:
                game.RunAutomaticEvents(changes);
                break;
            case kUndo:
                game.UndoStep();
                break;
            case kFoundMove: {
                // Plays the move the search offers, as the hint and the no-more-moves check do.
                const std::uint8_t n = in.U8();
                engine::FoundMove move;
                // One byte holds both arguments: 0x83 asks for index 3 with the flag set, 0x03 for
                // the same index without it.
                if (!game.FindMove(n & 0x7F, (n & 0x80) != 0, move)) {
                    break;
                }
                // A found move without a particular destination is a tap on its source. Otherwise
                // TryMove runs inside the condition, so the move is made there, and Fail is
                // reached only if it is refused while the destination is active.
                if (move.destination == engine::kAny) {
                    game.RunTapEvent(move.source, changes);
                } else if (!game.TryMove(move.source, move.destination, changes) &&
                           game.Pile(move.destination).active != 0) {
                    // The search does not ask whether the destination is active; the move does.
                    Fail("the move search offered a move the game refuses");
                }
                game.RunAutomaticEvents(changes);
                break;
            }
            case kFindTap: {
                std::uint32_t counter = 0;
                engine::FoundMove move;
                game.FindTap(in.U8(), counter, move);
                break;
            }
            case kAsk: {
                const std::uint16_t card = AnyCard(game, in);
                const std::uint16_t pile = AnyPile(game, in);
                // The answers are not used; the queries run for what they may trip over,
                // out-of-range cards and piles included.
                game.CanPickUp(card);
                game.CanDrop(card, pile);
                game.CanTap(pile);
                game.IsWon();
                break;
            }
            case kRoundTrip:
                RoundTrip(game, in.U32());
                break;
            case kRestart:
                game.Restart(in.U32());
                break;
            case kAcceptsCards:
                game.UpdateAcceptsCards((in.U8() & 1) != 0);
                break;
            case kStartEvents:
                game.RunStartEvents();
                break;
        }
    }
}

std::vector<std::uint8_t> SampleScript() {
    std::vector<std::uint8_t> script;
    byte_io::ByteWriter out(script);
    out.U8(kNewGame);
    out.U32(7);
    out.U8(kStartEvents);
    out.U8(kAutomatic);
    // Each round asks for the same index with the flag clear and then set, so indexes 0 to 5 are
    // tried both ways: 0x02, then 0x82.
    for (int round = 0; round < 6; ++round) {
        out.U8(kFoundMove);
        out.U8(static_cast<std::uint8_t>(round));
        out.U8(kFoundMove);
        out.U8(static_cast<std::uint8_t>(0x80 | round));
    }
    // The arguments must have the widths PlayScript reads, here two 16-bit values. A wrong width
    // would make the following bytes be taken for other steps.
    out.U8(kMove);
    out.U16(51);
    out.U16(3);
    out.U8(kTap);
    out.U16(0);
    out.U8(kFindTap);
    out.U8(0);
    out.U8(kAsk);
    out.U16(12);
    out.U16(5);
    // Saves once after play, and once more after the undo steps and the restart below, so both
    // states are checked.
    out.U8(kRoundTrip);
    out.U32(95);
    out.U8(kUndo);
    out.U8(kUndo);
    out.U8(kAcceptsCards);
    out.U8(1);
    out.U8(kRestart);
    out.U32(7);
    out.U8(kRoundTrip);
    out.U32(3);
    return script;
}

}  // namespace fuzz
