/*
 * Builds the lists of registry values and keys from fixed names and the names of the built-in
 * games. GameNames loads each built-in definition into a game of its own and turns the
 * definition's name into a key name, which both lists put below their group keys. Each list is
 * made on the first call and kept in a static, so later calls return the same vector. RegistryBase
 * gives the path the keys are relative to.
 */
#include "registry_values.h"

#include "engine/solitaire_game.h"
#include "games/builtin_definitions.h"
#include "records/registry_paths.h"

namespace fuzz {

namespace {

std::vector<std::u16string> GameNames() {
    std::vector<std::u16string> names;
    for (int type = 0; type < kBuiltinDefinitionCount; ++type) {
        engine::SolitaireGame game;
        game.LoadDefinition(BuiltinDefinition(type), engine::kQvgaCardMetrics);
        names.push_back(records::GameKeyName(game.Definition().Name()));
    }
    return names;
}

}  // namespace

std::u16string RegistryBase() {
    return records::RegistryBasePath(u"Fortalis");
}

const std::vector<RegistryValue>& ProgramValues() {
    static const std::vector<RegistryValue> values = [] {
        std::vector<RegistryValue> all;
        for (const char16_t* name :
             {u"failed", u"timedGame", u"timeLimit", u"gameType", u"animation", u"playMode",
              u"bgColor", u"softkeyMenu", u"cardBack", u"showTimer", u"advPileView",
              u"keyboardNavAlg", u"curGameNumber", u"lastEnteredName", u"skinFolder",
              u"skinFilename", u"skinUniqueID"}) {
            all.push_back({u"prefs", name});
        }
        all.push_back({u"InstallDir", u"InstallDir"});
        // Five values per game: three for the saved game, one for the best scores and one for the
        // statistics.
        for (const std::u16string& game : GameNames()) {
            for (const char16_t* name : {u"failed", u"size", u"data"}) {
                all.push_back({u"gameState\\" + game, name});
            }
            all.push_back({u"bestScores\\" + game, u"data"});
            all.push_back({u"statistics\\" + game, u"data"});
        }
        return all;
    }();
    return values;
}

const std::vector<std::u16string>& ProgramKeys() {
    static const std::vector<std::u16string> keys = [] {
        std::vector<std::u16string> all;
        for (const char16_t* group : {u"gameState", u"bestScores", u"statistics"}) {
            for (const std::u16string& game : GameNames()) {
                all.push_back(std::u16string(group) + u"\\" + game);
            }
            // The group follows its games: for games A and B the order is gameState\A,
            // gameState\B, gameState.
            all.push_back(group);
        }
        all.push_back(u"prefs");
        all.push_back(u"InstallDir");
        return all;
    }();
    return keys;
}

}  // namespace fuzz
