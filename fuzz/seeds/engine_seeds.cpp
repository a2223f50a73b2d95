// Seeds of the engine's targets: the built-in definitions, saved games the engine wrote after
// some play, and command-line sessions.
#include <string>

#include "cli/command_driver.h"
#include "games/builtin_definitions.h"
#include "seed_folder.h"
#include "support/fuzz_input.h"
#include "support/play_script.h"
#include "support/saved_game_values.h"

namespace fuzz {

namespace {

// The same name stands for the same game in each corpus; the separate folders keep the files
// apart.
std::string GameName(int gameType) {
    return "game" + std::to_string(gameType);
}

void WriteDefinitionSeeds(const std::filesystem::path& corpora) {
    const SeedFolder folder(corpora, "definition");
    for (int type = 0; type < kBuiltinDefinitionCount; ++type) {
        // Each definition is written once for each of three metrics bytes, as many as kCardMetrics
        // has entries.
        for (std::uint8_t metrics = 0; metrics < 3; ++metrics) {
            std::vector<std::uint8_t> seed;
            byte_io::ByteWriter out(seed);
            out.U8(metrics);
            // The definition needs its length because the number and the script come after it.
            // PutChunk would cut a definition of more than 65535 bytes.
            PutChunk(out, BuiltinDefinition(type));
            out.U32(1000u + static_cast<std::uint32_t>(type));
            // The script is the last field and has no length; its steps run to the end of the
            // seed.
            out.Bytes(SampleScript());
            folder.Add(GameName(type) + "_metrics" + std::to_string(metrics), seed);
        }
    }
}

// Plays and saves a real game, then copies the saved values out of the memory store into a flat
// seed, followed by the script that was played.
void WriteSavedGameSeeds(const std::filesystem::path& corpora) {
    const SeedFolder folder(corpora, "saved_game");
    for (int type = 0; type < kBuiltinDefinitionCount; ++type) {
        engine::SolitaireGame game;
        game.LoadDefinition(BuiltinDefinition(type), engine::kQvgaCardMetrics);
        game.NewGame(42u + static_cast<std::uint32_t>(type));
        const std::vector<std::uint8_t> script = SampleScript();
        // The reader moves through the script without changing it, so the same bytes can be
        // appended to the seed below.
        byte_io::ByteReader play(script);
        PlayScript(game, play);
        engine::MemoryKeyValueStore store;
        game.SaveState(store, kSavedGameBase, 321);
        std::vector<std::uint8_t> seed;
        byte_io::ByteWriter out(seed);
        out.U8(static_cast<std::uint8_t>(type));
        out.U8(0);
        // The order of kSavedGameValues is the layout of the seed: the fields carry no names, so a
        // reader must walk the same list in the same order.
        for (const std::u16string_view name : kSavedGameValues) {
            // Find gives null for a value the game did not save. It still takes its place as seven
            // zero bytes (flag, type, empty length), so the values after it stay aligned.
            const auto* value = store.Find(game.SavedGameKey(kSavedGameBase), name);
            out.U8(value ? 1 : 0);
            out.U32(value ? static_cast<std::uint32_t>(value->type) : 0);
            PutChunk(out, value ? std::span<const std::uint8_t>(value->bytes)
                                : std::span<const std::uint8_t>());
        }
        out.Bytes(script);
        folder.Add(GameName(type), seed);
    }
}

// Saved records of games played a little, then stylus actions over the whole field.
void WritePlayAreaSeeds(const std::filesystem::path& corpora) {
    const SeedFolder folder(corpora, "play_area");
    for (int type = 0; type < kBuiltinDefinitionCount; ++type) {
        // The settings byte goes into the file name in decimal, so 0x12 for game 0 becomes
        // "game0_settings18".
        for (const std::uint8_t settings : {0x01, 0x12, 0x38, 0x4A}) {
            engine::SolitaireGame game;
            game.LoadDefinition(BuiltinDefinition(type), engine::kQvgaCardMetrics);
            game.NewGame(7u + settings);
            const std::vector<std::uint8_t> script = SampleScript();
            byte_io::ByteReader play(script);
            PlayScript(game, play);
            std::vector<std::uint8_t> seed;
            byte_io::ByteWriter out(seed);
            out.U8(static_cast<std::uint8_t>(type));
            out.U8(settings);
            PutChunk(out, game.SavedRecord(60));
            out.U32(0);
            // Sixteen steps of seven bytes go through the eight actions twice, at different points
            // each time.
            for (std::uint8_t step = 0; step < 16; ++step) {
                // The product is reduced before the offset is added, so x lies in 15 to 224 and y
                // in 20 to 239, and both fit a byte. Step 8 gives 15 + 232 % 210 = 37 and 20 + 424
                // % 220 = 224.
                const auto x = static_cast<std::uint8_t>(15 + step * 29 % 210);
                const auto y = static_cast<std::uint8_t>(20 + step * 53 % 220);
                out.U8(step % 8);  // each action in turn, with arguments to spare
                out.U8(x);
                out.U8(y);
                // The second point mirrors the first, so an action that takes two gets them well
                // apart: 37, 224 is paired with 218, 31.
                out.U8(static_cast<std::uint8_t>(255 - x));
                out.U8(static_cast<std::uint8_t>(255 - y));
                out.U8(4);
                out.U8(40);
            }
            folder.Add(GameName(type) + "_settings" + std::to_string(settings), seed);
        }
    }
}

// A session that plays a little of each game, then restores the record it was given back.
void WriteCliSeeds(const std::filesystem::path& corpora) {
    const SeedFolder folder(corpora, "cli");
    for (int type = 0; type < kBuiltinDefinitionCount; ++type) {
        cli::CommandDriver driver(engine::kQvgaCardMetrics);
        std::string session;
        // Adds the line to the session and also runs it, because the lines that follow depend on
        // the replies. Only the commands are stored, not the answers.
        const auto run = [&](const std::string& line) {
            session += line + "\n";
            return driver.Execute(line);
        };
        run("game " + std::to_string(type));
        run("deal " + std::to_string(17 + type));
        // Plays at most four hints, and stops early when the game has none to give or the command
        // reports an error.
        for (int n = 0; n < 4; ++n) {
            const std::string hint = run("hint 0");
            if (hint.starts_with("error") || hint == "none") {
                break;
            }
            // A hint reads as a source and a destination with a space between. "12 4" becomes
            // "move 12 4", while a destination of 65535 stands for a tap, so "3 65535" becomes
            // "tap 3".
            const std::size_t space = hint.find(' ');
            const std::string destination = hint.substr(space + 1);
            run(destination == "65535" ? "tap " + hint.substr(0, space)
                                       : "move " + hint.substr(0, space) + " " + destination);
        }
        run("anymove");
        run("canpick 3");
        run("candrop 3 4");
        run("cantap 0");
        // The record is taken before the undo, so the restore goes back to the position from
        // before it. The record's text becomes part of the session, which makes the seed complete
        // in itself.
        const std::string record = run("record");
        run("undo");
        run("restore " + record);
        run("won");
        run("show");
        run("soldb " + std::to_string(type));
        run("help");
        // Ends with numbers at the edge of parsing: the first is too large for 64 bits and the
        // second is negative.
        run("move 99999999999999999999 -1");
        folder.Add(GameName(type), session);
    }
}

}  // namespace

void WriteEngineSeeds(const std::filesystem::path& corpora) {
    WriteDefinitionSeeds(corpora);
    WriteSavedGameSeeds(corpora);
    WritePlayAreaSeeds(corpora);
    WriteCliSeeds(corpora);
}

}  // namespace fuzz
