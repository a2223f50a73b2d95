/*
 * Decides whether a deal is over and carries out its ending. ExamineGameEnd asks the host about
 * the board and hands over to one routine for a win, a loss or a reached limit; that routine
 * records the game in the statistics, has the host show a message or dialog and asks for a new
 * deal. The clock is the caller's own: a win brings it up to date, while the other endings suspend
 * it before their message opens.
 */
#include "records/game_end.h"

#include "resources/ids.h"

namespace records {

namespace {

void EndWon(GameEndHost& host, GameClock& clock, const Preferences& prefs,
            const GameRecords& records, std::int64_t nowSeconds) {
    BestTimesTable table = records.bestTimes.Read();
    // Must come before Elapsed is read: the statistics and the best times then get the same final
    // count.
    clock.CatchUp(nowSeconds);
    const std::uint32_t seconds = clock.Elapsed();
    records.statistics.RecordGame(true, seconds);
    if (table.Qualifies(seconds)) {
        if (host.AskWinnerName(seconds)) {
            // The confirmed name reaches prefs during the question, so it can only be read
            // afterwards.
            records.bestTimes.Insert(table, prefs.lastEnteredName, seconds);
            host.ShowBestTimes();
        }
    } else {
        host.ShowWin();
    }
    host.NewGame(0);
}

// False when the player took the move back and the game goes on.
bool EndLost(GameEndHost& host, GameClock& clock, const Preferences& prefs,
             const GameRecords& records) {
    clock.Suspend();
    const int choice = host.ShowLoss();
    if (choice == resource_ids::IDM_UNDO) {
        // Resumed before the Undo, so that a game that goes on has its clock released. If nothing
        // could be undone, the loss is recorded after all.
        clock.Resume();
        if (host.Undo()) {
            return false;
        }
        records.statistics.RecordGame(false, clock.Elapsed());
        host.NewGame(0);
        return true;
    }
    records.statistics.RecordGame(false, clock.Elapsed());
    host.NewGame(choice == resource_ids::IDM_RESTART ? prefs.curGameNumber : 0);
    return true;
}

void EndTimeUp(GameEndHost& host, GameClock& clock, const Preferences& prefs,
               const GameRecords& records) {
    // The limit, whatever the exact count when the examination ran.
    records.statistics.RecordGame(false, prefs.timeLimit * 60);
    clock.Suspend();
    const int choice = host.ShowTimeUp();
    host.NewGame(choice == resource_ids::IDM_RESTART ? prefs.curGameNumber : 0);
}

}  // namespace

GameClock::Settings ClockSettings(const Preferences& prefs) {
    return {prefs.timedGame != 0, prefs.timeLimit, prefs.showTimer != 0};
}

GameEnd ExamineGameEnd(GameEndHost& host, GameClock& clock, const Preferences& prefs,
                       const GameRecords& records, std::int64_t nowSeconds) {
    GameEnd end = GameEnd::kNone;
    if (host.IsWon()) {
        EndWon(host, clock, prefs, records, nowSeconds);
        end = GameEnd::kWon;
    } else {
        if (prefs.KeyboardPlay()) {
            host.RebuildNavigator();
        }
        if (!host.AnyMoveLeft()) {
            // After a move is taken back, the time limit is not looked at until the next
            // examination.
            end = EndLost(host, clock, prefs, records) ? GameEnd::kLost : GameEnd::kUndone;
        } else if (clock.TimeIsUp(ClockSettings(prefs))) {
            EndTimeUp(host, clock, prefs, records);
            end = GameEnd::kTimeUp;
        }
    }
    host.ResetHintCursor();
    return end;
}

void RecordAbandonedGame(const GameClock& clock, const GameRecords& records) {
    records.statistics.RecordGame(false, clock.Elapsed());
}

}  // namespace records
