// The registry values the program reads, stored with any type and size in the real registry,
// then read the way the program reads them at start and while it runs: the preferences (with
// the reset question answered either way), the install record, and each game's saved game,
// best times and statistics.
// Input: the reset answer (U8), then values: which one (U8: its low 7 bits index ProgramValues,
// the high bit repeats the bytes to a megabyte), its type (U32) and its bytes (chunk).
// The skins folder and file the preferences name are then searched, as the skin loader does.
#include <unistd.h>
#include <cstddef>
#include <cstdint>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "device/headless.h"
#include "engine/solitaire_game.h"
#include "games/builtin_definitions.h"
#include "records/best_times_table.h"
#include "records/game_statistics.h"
#include "records/preferences.h"
#include "records/registry_key.h"
#include "records/registry_store.h"
#include "skins/skin_loader.h"
#include "support/fuzz_input.h"
#include "support/registry_values.h"

namespace {

constexpr int kMaxValues = 64;
constexpr std::size_t kHugeValue = 1u << 20;

void ClearProgramKeys(const std::u16string& base) {
    for (const std::u16string& key : fuzz::ProgramKeys()) {
        records::RegistryKey::Delete(base + u"\\" + key);
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // The registry syncs every write; in memory that costs nothing.
    // Made before the exit handler is registered, so that it is still there when the handler
    // runs.
    static const std::filesystem::path root =
        std::filesystem::is_directory("/dev/shm")
            ? std::filesystem::path("/dev/shm") / ("patiora-fuzz-" + std::to_string(getpid()))
            : std::filesystem::path();
    if (!root.empty()) {
        std::filesystem::remove_all(root);
        std::atexit([] {
            std::error_code ignored;
            std::filesystem::remove_all(root, ignored);
        });
    }
    ce::headless::Start("qvga", root);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    byte_io::ByteReader in({data, size});
    const std::u16string base = fuzz::RegistryBase();
    ClearProgramKeys(base);
    const bool reset = (in.U8() & 1) != 0;
    const auto& values = fuzz::ProgramValues();
    for (int n = 0; n < kMaxValues && in.Remaining() > 0; ++n) {
        const std::uint8_t selector = in.U8();
        const fuzz::RegistryValue& value = values[(selector & 0x7F) % values.size()];
        const DWORD type = in.U32();
        const std::span<const std::uint8_t> given = fuzz::Chunk(in);
        std::vector<std::uint8_t> bytes(given.begin(), given.end());
        if ((selector & 0x80) && !given.empty()) {
            // Far more than any reader's buffer takes: the bytes over and over.
            bytes.resize(kHugeValue);
            for (std::size_t i = given.size(); i < bytes.size(); ++i) {
                bytes[i] = given[i % given.size()];
            }
        }
        records::RegistryKey::Create(base + u"\\" + value.key).Write(value.name, type, bytes);
    }

    records::PreferencesStore preferences(base, u"VelmoraKVskn_classic_240.skn");
    records::Preferences prefs;
    preferences.Load(prefs, [reset] { return reset; });
    std::u16string folder;
    preferences.FindSharedFolder(folder);
    std::uint32_t skinId = prefs.skinUniqueID;
    std::u16string skinFile = prefs.skinFilename;
    FindSkin(prefs.skinFolder, skinId, skinFile, true);
    ReadSkinHeader(prefs.skinFolder + u"\\" + prefs.skinFilename, skinId, skinFile);

    records::RegistryKeyValueStore store;
    for (int type = 0; type < kBuiltinDefinitionCount; ++type) {
        engine::SolitaireGame game;
        game.LoadDefinition(BuiltinDefinition(type), engine::kQvgaCardMetrics);
        const std::u16string name = records::GameKeyName(game.Definition().Name());
        records::BestTimesStore(store, base, name).Read();
        records::StatisticsStore(store, base, name).Read();
        std::uint32_t elapsed = 0;
        if (game.RestoreState(store, base, elapsed)) {
            std::vector<engine::ChangeRecord> changes;
            game.RunAutomaticEvents(changes);
            game.UndoStep();
        }
    }
    preferences.Save(prefs);
    return 0;
}
