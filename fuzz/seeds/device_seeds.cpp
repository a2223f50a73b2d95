// Seeds of the device's targets, from the program's own resources and the records it writes:
// its markup texts and rules pages, its string table as text to draw, its dialog templates,
// paths of its folders and the registry values of a program that has played.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "ce/errors.h"
#include "ce/registry.h"
#include "ce/resources.h"
#include "device/headless.h"
#include "dialogs/html_dialog.h"
#include "engine/solitaire_game.h"
#include "games/builtin_definitions.h"
#include "records/best_times_table.h"
#include "records/game_statistics.h"
#include "records/preferences.h"
#include "records/registry_key.h"
#include "records/registry_store.h"
#include "res/formats.h"
#include "res/resource_table.h"
#include "seed_folder.h"
#include "support/fuzz_input.h"
#include "support/registry_values.h"

namespace fuzz {

namespace {

// Every text of the program's string table.
std::vector<std::u16string> ProgramStrings() {
    // The string stays as loaded: length is the count LoadStringW returns, without the terminating
    // null, and ids with no string return 0 and are passed over.
    std::vector<std::u16string> texts;
    // String ids are 16 bits wide, so trying each value from 0 to 0xFFFF finds the strings without
    // a list of ids to keep up to date.
    for (UINT id = 0; id < 0x10000; ++id) {
        char16_t buffer[4096];
        const int length = LoadStringW(GetModuleHandleW(nullptr), id, buffer, 4096);
        if (length > 0) {
            texts.emplace_back(buffer, static_cast<std::size_t>(length));
        }
    }
    return texts;
}

// Gathers the pages first and then writes one seed per page, so page numbers run on from the
// string table's texts into the built-in rules. Adding a string with markup shifts the numbers of
// the pages after it.
void WriteMarkupSeeds(const std::filesystem::path& corpora,
                      const std::vector<std::u16string>& strings) {
    const SeedFolder folder(corpora, "markup");
    std::vector<std::u16string> pages;
    for (const std::u16string& text : strings) {
        // A '<' is the whole test for markup; strings without one go only to the text seeds.
        if (text.find(u'<') != std::u16string::npos) {
            pages.push_back(text);
        }
    }
    // The rules text comes from the loaded definition and passes through RulesMarkup, so these
    // pages have the form the dialog code gives them.
    for (int type = 0; type < kBuiltinDefinitionCount; ++type) {
        engine::SolitaireGame game;
        game.LoadDefinition(BuiltinDefinition(type), engine::kQvgaCardMetrics);
        pages.push_back(dialogs::RulesMarkup(game.Definition().rulesText));
    }
    for (std::size_t n = 0; n < pages.size(); ++n) {
        std::vector<std::uint8_t> seed;
        byte_io::ByteWriter out(seed);
        out.U8(static_cast<std::uint8_t>(n % 2 ? 239 : 159));  // the widths of both screens
        out.U8(200);
        out.U8(1);
        out.U8(0);
        // The page carries its length because the actions follow it; without the length a reader
        // could not tell where the text stops.
        PutChunk(out, Utf16Bytes(pages[n]));
        // Writes twelve actions of five bytes, so each of the six kinds comes twice with different
        // arguments. The products wrap to a byte: action 3 gives 3, 111, 17 (273 - 256) and 33,
        // and action 9 is kind 3 again with other values.
        for (std::uint8_t action = 0; action < 12; ++action) {
            out.U8(action % 6);
            out.U8(static_cast<std::uint8_t>(action * 37));
            out.U8(static_cast<std::uint8_t>(action * 91));
            out.U16(static_cast<std::uint16_t>(action * 11));
        }
        folder.Add("page" + std::to_string(n), seed);
    }
}

void WriteTextSeeds(const std::filesystem::path& corpora,
                    const std::vector<std::u16string>& strings) {
    const SeedFolder folder(corpora, "text");
    // Takes every seventh string to keep the corpus small. The index also picks the drawing
    // fields, and as 7 shares no factor with 2 or 3, they still vary: string 7 gets -11, 100 and
    // 0x10, string 14 gets -11, 175 and 0x8825, string 21 gets 13, 100 and 0x10.
    for (std::size_t n = 0; n < strings.size(); n += 7) {
        std::vector<std::uint8_t> seed;
        byte_io::ByteWriter out(seed);
        out.U8(static_cast<std::uint8_t>(n % 3 ? -11 : 13));  // heights as the program asks
        // A weight of 400 or 700 does not fit in a byte, so a quarter of it is stored.
        out.U8(n % 2 ? 100 : 175);                            // weights 400 and 700
        out.U8(static_cast<std::uint8_t>(n));
        out.U8(static_cast<std::uint8_t>(n % 3));
        out.U32(n % 2 ? 0x10 : 0x8825);  // word break; single line, centred, ellipsis
        out.U8(200);
        out.U8(60);
        // The text is the last field and has no length before it; it runs to the end of the seed.
        out.Bytes(Utf16Bytes(strings[n]));
        folder.Add("string" + std::to_string(n), seed);
    }
}

void WriteDialogSeeds(const std::filesystem::path& corpora) {
    const SeedFolder folder(corpora, "dialog_template");
    for (const ce::res::ResourceEntry& entry : ce::res::ProgramResources()) {
        // A type given as text has no number to compare, so such entries are left out before
        // typeId is looked at.
        if (!entry.typeText && entry.typeId == ce::res::format::kTypeDialog) {
            folder.Add("dialog" + std::to_string(entry.nameId), ce::res::EntryBytes(entry));
        }
    }
}

void WriteDevicePathSeeds(const std::filesystem::path& corpora) {
    const SeedFolder folder(corpora, "device_path");
    // Operations on paths put together from the prepared names (their indexes).
    const std::vector<std::vector<std::uint8_t>> walks{
        {0xC0, 2, 0, 9, 0xC2, 1, 0, 0xC6, 2, 1, 9, 0xC7, 3, 0, 6, 9},
        {0xC0, 2, 2, 24, 0xC2, 2, 2, 13, 0xC6, 1, 3, 0xC1, 2, 2, 15, 0xC4, 1, 3},
        {0xC6, 3, 0, 5, 24, 0xC0, 2, 4, 24, 0xC3, 2, 2, 19, 0xC9, 3, 0, 6, 20},
        {0xC5, 1, 11, 0xC0, 1, 12, 0xC2, 1, 14, 0xC6, 3, 7, 7, 0, 0xC0, 4, 8, 0, 7, 9}};
    for (std::size_t n = 0; n < walks.size(); ++n) {
        folder.Add("walk" + std::to_string(n), walks[n]);
    }
    for (const std::u16string path :
         {u"\\Folder\\a.skn", u"\\LinkOut\\*", u"/folder/../../../outside/x",
          u"\\Program Files\\new.skn", u"\\Escape\\outside-secret-file"}) {
        // Each path is paired with four operations, which makes 20 seeds: the operation byte, then
        // the path with its length.
        for (const std::uint8_t operation : {0, 1, 2, 6}) {
            std::vector<std::uint8_t> seed;
            byte_io::ByteWriter out(seed);
            out.U8(operation);
            PutChunk(out, Utf16Bytes(path));
            // The seed's size tells the paths apart in the file name, which works because the five
            // have different lengths. A path of 10 units gives 1 + 2 + 20 = 23 bytes, so
            // "path23_0". A new path as long as an existing one would overwrite its files.
            folder.Add("path" + std::to_string(seed.size()) + "_" + std::to_string(operation),
                       seed);
        }
    }
}

// The values a program that has played writes, read back from the real registry.
void WriteRegistrySeeds(const std::filesystem::path& corpora) {
    const SeedFolder folder(corpora, "registry");
    // The device has to run before the first registry call below, since the stores and the reading
    // back both use its registry.
    ce::headless::Start("qvga");
    const std::u16string base = RegistryBase();
    const std::u16string install = u"\\Program Files\\Fortalis";
    // The size is given in bytes and takes in the terminating null, as REG_SZ data should: 23
    // units and the null make 48 bytes.
    records::RegistryKey::Create(base + u"\\InstallDir")
        .Write(u"InstallDir", REG_SZ,
               std::span(reinterpret_cast<const std::uint8_t*>(install.c_str()),
                         (install.size() + 1) * 2));
    records::PreferencesStore preferences(base, u"VelmoraKVskn_classic_240.skn");
    records::Preferences prefs;
    // Loads before changing anything, so that Save writes a whole set of preferences in which only
    // the name and the game type are chosen here.
    preferences.Load(prefs, [] { return false; });
    prefs.lastEnteredName = u"Player";
    prefs.gameType = 2;
    preferences.Save(prefs);
    records::RegistryKeyValueStore store;
    // Leaves a saved game, a best time and statistics for each built-in game under the same base,
    // the times and statistics under a key name made from the game's own name.
    for (int type = 0; type < kBuiltinDefinitionCount; ++type) {
        engine::SolitaireGame game;
        game.LoadDefinition(BuiltinDefinition(type), engine::kQvgaCardMetrics);
        game.NewGame(100u + static_cast<std::uint32_t>(type));
        game.SaveState(store, base, 77);
        const std::u16string name = records::GameKeyName(game.Definition().Name());
        records::BestTimesStore times(store, base, name);
        // Insert works on a table already read, so the read comes first.
        records::BestTimesTable table = times.Read();
        times.Insert(table, u"Player", 95u + static_cast<std::uint32_t>(type));
        // The flag alternates with the type, so that both outcomes get recorded across the games.
        records::StatisticsStore(store, base, name).RecordGame(type % 2 == 0, 120);
    }

    // Both kinds of seed begin with a zero byte, followed by entries of the same form: "value"
    // seeds hold one entry, "everything" holds them all in order.
    std::vector<std::uint8_t> all{0};
    byte_io::ByteWriter everything(all);
    const auto& values = ProgramValues();
    // The position in ProgramValues is what a seed stores to name a value, so reordering that list
    // changes what existing seeds mean.
    for (std::size_t n = 0; n < values.size(); ++n) {
        HKEY handle = nullptr;
        if (RegOpenKeyExW(HKEY_CURRENT_USER, (base + u"\\" + values[n].key).c_str(), 0, KEY_READ,
                          &handle) != ERROR_SUCCESS) {
            // A key the steps above did not create is skipped; the seeds of the other values keep
            // their numbers, as n still counts it.
            continue;
        }
        DWORD type = 0;
        std::vector<std::uint8_t> bytes(0x10000);
        // RegQueryValueExW takes the buffer's capacity in length and puts the size of the value
        // there, which is why bytes is cut to length afterwards. A value over 64 KiB fails the
        // call and gets no seed.
        DWORD length = static_cast<DWORD>(bytes.size());
        if (RegQueryValueExW(handle, values[n].name.c_str(), nullptr, &type, bytes.data(),
                             &length) == ERROR_SUCCESS) {
            bytes.resize(length);
            std::vector<std::uint8_t> one{0};
            byte_io::ByteWriter single(one);
            // Writes the same entry to both seeds: index, type, then the data with its length. A
            // four-byte value makes a single seed of 1 + 1 + 4 + 2 + 4 = 12 bytes.
            for (byte_io::ByteWriter* out : {&single, &everything}) {
                out->U8(static_cast<std::uint8_t>(n));
                out->U32(type);
                PutChunk(*out, bytes);
            }
            folder.Add("value" + std::to_string(n), one);
        }
        // Reached whether or not the value could be read, so each key opened is closed again.
        RegCloseKey(handle);
    }
    folder.Add("everything", all);
    // Every value a megabyte long (the bytes repeated), as a damaged or hostile registry holds.
    for (std::size_t n = 0; n < values.size(); ++n) {
        // The top bit of the index byte sets these apart from the plain entries above, and leaves
        // seven bits for the index. Only the short pattern is stored, so the seed stays tiny.
        std::vector<std::uint8_t> huge{0, static_cast<std::uint8_t>(0x80 | n)};
        byte_io::ByteWriter out(huge);
        out.U32(n % 2 ? REG_SZ : REG_BINARY);
        PutChunk(out, Utf16Bytes(u"\\Skins\\"));
        folder.Add("huge" + std::to_string(n), huge);
    }
}

}  // namespace

// The strings are loaded once and shared by the markup and text seeds. An empty table ends the
// generator with an error, since those corpora would otherwise be left thin without anyone
// noticing.
void WriteDeviceSeeds(const std::filesystem::path& corpora) {
    const std::vector<std::u16string> strings = ProgramStrings();
    if (strings.empty()) {
        std::fprintf(stderr, "fuzz_seeds: no string table\n");
        std::exit(1);
    }
    WriteMarkupSeeds(corpora, strings);
    WriteTextSeeds(corpora, strings);
    WriteDialogSeeds(corpora);
    WriteDevicePathSeeds(corpora);
    WriteRegistrySeeds(corpora);
}

}  // namespace fuzz
