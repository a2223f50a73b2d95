// Seconds as the clock, the best times and the statistics show them: minutes without leading
// zeros, a colon and two digits of seconds (125 gives "2:05"; an hour stays "60:00").
#pragma once

#include <cstdint>
#include <string>

namespace records {

std::u16string MinutesSecondsText(std::uint32_t seconds);

// A number in decimal.
std::u16string DecimalText(std::uint32_t value);

}  // namespace records
