/*
 * Counts a game's playing time from wall-clock readings passed in by the caller. Tick adds the
 * seconds since the last reading; Suspend and Restart set resync_, which makes the next Tick take
 * its reading as a new base without counting, so a pause is not added.
 */
#include "records/game_clock.h"

#include "ce/window.h"
#include "records/time_text.h"

namespace records {

namespace {

// FILETIME counts 100 ns from 1601; the clock counts seconds from 1970.
constexpr std::int64_t kFileTimeUnitsPerSecond = 10'000'000;
constexpr std::int64_t kSecondsFrom1601To1970 = 11'644'473'600;

}  // namespace

std::int64_t WallClockSeconds() {
    SYSTEMTIME now{};
    GetSystemTime(&now);
    FILETIME fileTime{};
    if (!SystemTimeToFileTime(&now, &fileTime)) {
        return 0;
    }
    const std::uint64_t units =
        (static_cast<std::uint64_t>(fileTime.dwHighDateTime) << 32) | fileTime.dwLowDateTime;
    // Cast before subtracting, so that a date before 1970 gives a negative value rather than a
    // wrapped one.
    return static_cast<std::int64_t>(units / kFileTimeUnitsPerSecond) - kSecondsFrom1601To1970;
}

GameClock::TickResult GameClock::Tick(std::int64_t nowSeconds, const Settings& settings,
                                      bool fieldDragging) {
    TickResult result;
    if (suspended_) {
        return result;
    }
    if (resync_) {
        resync_ = false;
    } else if (nowSeconds > lastReading_) {
        elapsed_ += static_cast<std::uint32_t>(nowSeconds - lastReading_);
        result.redraw = settings.showTimer && !fieldDragging;
        result.checkGameEnd = TimeIsUp(settings);
    }
    // A clock set backwards adds nothing; counting goes on from the new reading.
    lastReading_ = nowSeconds;
    return result;
}

// Adds the seconds since the last reading without asking for a redraw or an end check. resync_
// stays set, so time spent suspended is left out here too.
void GameClock::CatchUp(std::int64_t nowSeconds) {
    if (!resync_ && nowSeconds > lastReading_) {
        elapsed_ += static_cast<std::uint32_t>(nowSeconds - lastReading_);
    }
    lastReading_ = nowSeconds;
}

void GameClock::Suspend() {
    suspended_ = true;
    resync_ = true;
}

void GameClock::Resume() {
    suspended_ = false;
}

void GameClock::Restart(std::uint32_t elapsedSeconds) {
    elapsed_ = elapsedSeconds;
    suspended_ = false;
    resync_ = true;
}

bool GameClock::TimeIsUp(const Settings& settings) const {
    // Only whole minutes count: with a limit of 5, 299 s gives 4 and 300 s gives 5.
    return settings.timedGame && elapsed_ / 60 >= settings.timeLimitMinutes;
}

std::uint32_t GameClock::ShownSeconds(const Settings& settings) const {
    if (!settings.timedGame) {
        return elapsed_;
    }
    // Widened to 64 bits so that the product cannot overflow. A limit of 5 minutes with 290 s
    // elapsed shows 10; from 300 s on it shows 0.
    const std::uint64_t limit = std::uint64_t{settings.timeLimitMinutes} * 60;
    return limit > elapsed_ ? static_cast<std::uint32_t>(limit - elapsed_) : 0;
}

std::u16string GameClock::Text(const Settings& settings) const {
    return MinutesSecondsText(ShownSeconds(settings));
}

}  // namespace records
