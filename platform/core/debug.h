// Trace channels for whoever debugs the device: CE_DEBUG names them, comma-separated ("msg",
// "win", "reg", or "all"), and each line that passes one goes to standard error. Off by default;
// a channel that is off costs the test of one flag.
#pragma once

namespace ce::core {

enum class DebugChannel : unsigned {
    kMessages = 1,  // every message delivered to a window procedure
    kWindows = 2,   // windows made and destroyed
    kRegistry = 4,  // registry values and keys written and deleted
};

extern unsigned g_debugChannels;

inline bool DebugOn(DebugChannel channel) {
    return (g_debugChannels & static_cast<unsigned>(channel)) != 0;
}

// Takes the channels from CE_DEBUG; the device does so when it is configured.
void ReadDebugChannels();

// "<program>: <channel> <text>" on standard error.
void DebugLine(DebugChannel channel, const char* format, ...) __attribute__((format(printf, 2, 3)));

}  // namespace ce::core

// Writes the line only when its channel is on; the arguments are not evaluated otherwise.
#define CE_TRACE(channel, ...)                           \
    do {                                                 \
        if (::ce::core::DebugOn(channel)) {              \
            ::ce::core::DebugLine(channel, __VA_ARGS__); \
        }                                                \
    } while (0)
