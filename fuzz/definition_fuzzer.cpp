// Game definition bytes as the loader takes them, then a game dealt and played from the rest.
// Input: card metrics (U8), the definition (chunk), the deal's number (U32), a play script.
#include <cstddef>
#include <cstdint>

#include "support/card_metrics.h"
#include "support/fuzz_input.h"
#include "support/play_script.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    byte_io::ByteReader in({data, size});
    const engine::CardMetrics& metrics = fuzz::AnyCardMetrics(in.U8());
    const std::span<const std::uint8_t> definition = fuzz::Chunk(in);
    engine::SolitaireGame game;
    if (!game.LoadDefinition(definition, metrics)) {
        return 0;
    }
    game.NewGame(in.U32());
    game.RunStartEvents();
    fuzz::PlayScript(game, in);
    return 0;
}
