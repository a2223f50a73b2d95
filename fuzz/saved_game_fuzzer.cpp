// The stored values of a saved game as the program finds them in its store, restored into one
// of the built-in games and played on.
// Input: game type (U8), card metrics (U8), then for each of the values "failed", "size" and
// "data" a presence byte, its type (U32) and its bytes (chunk); then a play script.
#include <array>
#include <cstddef>
#include <cstdint>

#include "games/builtin_definitions.h"
#include "support/card_metrics.h"
#include "support/fuzz_input.h"
#include "support/play_script.h"
#include "support/saved_game_values.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    byte_io::ByteReader in({data, size});
    const int gameType = in.U8() % kBuiltinDefinitionCount;
    engine::SolitaireGame game;
    if (!game.LoadDefinition(BuiltinDefinition(gameType), fuzz::AnyCardMetrics(in.U8()))) {
        fuzz::Fail("a built-in definition is refused");
    }
    engine::MemoryKeyValueStore store;
    const auto key = store.CreateKey(game.SavedGameKey(fuzz::kSavedGameBase), u"appData");
    for (const std::u16string_view name : fuzz::kSavedGameValues) {
        const bool present = (in.U8() & 1) != 0;
        const auto type = static_cast<engine::ValueType>(in.U32());
        const std::span<const std::uint8_t> bytes = fuzz::Chunk(in);
        if (present) {
            key->WriteValue(name, type, bytes);
        }
    }
    std::uint32_t elapsed = 0;
    if (!game.RestoreState(store, fuzz::kSavedGameBase, elapsed)) {
        game.NewGame(0);  // as the program does with a saved game it cannot use
    }
    fuzz::PlayScript(game, in);
    return 0;
}
