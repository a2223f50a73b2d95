// The clock of the deal in play: whole wall-clock seconds counted between ticks, nothing while
// suspended, and a resync that makes the first tick after a pause only take a reading. In a
// timed game it shows the seconds left and says when the limit is reached.
#pragma once

#include <cstdint>
#include <string>

namespace records {

// Whole seconds since 1970, UTC, from the device's system time.
std::int64_t WallClockSeconds();

class GameClock {
  public:
    struct Settings {
        bool timedGame = false;
        std::uint32_t timeLimitMinutes = 0;
        bool showTimer = false;
    };
    struct TickResult {
        bool redraw = false;        // the shown second changed: redraw the field
        bool checkGameEnd = false;  // a timed game reached its limit: examine the game's end
    };

    // One timer tick. fieldDragging keeps the field from being redrawn under a drag.
    TickResult Tick(std::int64_t nowSeconds, const Settings& settings, bool fieldDragging);
    // Counts the seconds since the last reading at once (a won game's final time). Nothing is
    // added while a resync is pending: that time was a pause.
    void CatchUp(std::int64_t nowSeconds);

    // A menu, a dialog or another program takes over: stop, and skip the pause afterwards.
    void Suspend();
    // The window is back in front (activated, menu closed, resized).
    void Resume();
    // A new deal (0) or a restored one: counting goes on from elapsedSeconds at the next tick.
    void Restart(std::uint32_t elapsedSeconds);

    std::uint32_t Elapsed() const { return elapsed_; }
    bool IsSuspended() const { return suspended_; }
    bool IsResyncPending() const { return resync_; }

    bool TimeIsUp(const Settings& settings) const;
    // The seconds shown: elapsed, or in a timed game the seconds left (never below 0).
    std::uint32_t ShownSeconds(const Settings& settings) const;
    std::u16string Text(const Settings& settings) const;

  private:
    std::uint32_t elapsed_ = 0;
    std::int64_t lastReading_ = 0;
    bool suspended_ = true;
    bool resync_ = true;
};

}  // namespace records
