// The end-of-game examination: whether the deal in play is won, lost or out of time, what the
// statistics and the best times record, which dialog is offered and what follows it. The main
// window supplies the game, the dialogs and the new deal through GameEndHost.
#pragma once

#include <cstdint>
#include <string_view>

#include "engine/key_value_store.h"
#include "records/best_times_table.h"
#include "records/game_clock.h"
#include "records/game_statistics.h"
#include "records/preferences.h"

namespace records {

class GameEndHost {
  public:
    virtual ~GameEndHost() = default;

    virtual bool IsWon() = 0;
    // Any move or tap left (the engine's FindMove(0, tapsFirst true)).
    virtual bool AnyMoveLeft() = 0;
    // Keyboard play: rebuild the navigator in normal mode and redraw the field.
    virtual void RebuildNavigator() = 0;

    // The name dialog for a qualifying time: true when the player confirmed a name, which is
    // then in Preferences::lastEnteredName.
    virtual bool AskWinnerName(std::uint32_t seconds) = 0;
    virtual void ShowBestTimes() = 0;
    // "Congratulations!" for a win that does not make the best times.
    virtual void ShowWin() = 0;
    // The loss and time-up messages; each answers the command chosen (0 when none was).
    virtual int ShowLoss() = 0;
    virtual int ShowTimeUp() = 0;
    // The Undo command; false when nothing could be undone ("No Undo" was shown).
    virtual bool Undo() = 0;
    // Deals gameNumber (0 draws one) and redraws.
    virtual void NewGame(std::uint32_t gameNumber) = 0;
    virtual void ResetHintCursor() = 0;
};

// The best times and the statistics of the game in play.
struct GameRecords {
    GameRecords(engine::KeyValueStore& store, std::u16string_view basePath,
                std::u16string_view gameName)
        : bestTimes(store, basePath, gameName), statistics(store, basePath, gameName) {}

    BestTimesStore bestTimes;
    StatisticsStore statistics;
};

// What the clock needs of the settings.
GameClock::Settings ClockSettings(const Preferences& prefs);

enum class GameEnd {
    kNone,  // the game goes on
    kWon,
    kLost,
    kUndone,  // lost, and the player took the last move back
    kTimeUp,
};

// Examines the game and carries out its end. A win is examined first, then a loss (no move
// left), then the time limit; every end is recorded and followed by a new deal. The hint cursor
// is reset in every case.
GameEnd ExamineGameEnd(GameEndHost& host, GameClock& clock, const Preferences& prefs,
                       const GameRecords& records, std::int64_t nowSeconds);

// A deal given up through "New Game" or "Restart" counts as a game not won.
void RecordAbandonedGame(const GameClock& clock, const GameRecords& records);

}  // namespace records
