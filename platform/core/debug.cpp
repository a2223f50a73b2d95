/*
 * Turns the CE_DEBUG list into a bit mask and prints trace lines to standard error.
 * ReadDebugChannels rebuilds the mask that DebugOn tests. DebugLine does not look at the mask
 * itself, so callers go through CE_TRACE to respect it.
 */
#include "core/debug.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "device/device.h"

namespace ce::core {

unsigned g_debugChannels = 0;

namespace {

struct ChannelName {
    std::string_view name;
    DebugChannel channel;
};
constexpr ChannelName kChannels[] = {
    {"msg", DebugChannel::kMessages},
    {"win", DebugChannel::kWindows},
    {"reg", DebugChannel::kRegistry},
};

const char* NameOf(DebugChannel channel) {
    for (const ChannelName& c : kChannels) {
        if (c.channel == channel) {
            // DebugLine prints this with %s, which works because the names are zero-terminated
            // string literals.
            return c.name.data();
        }
    }
    return "?";
}

}  // namespace

void ReadDebugChannels() {
    g_debugChannels = 0;
    const char* env = std::getenv("CE_DEBUG");
    std::string_view names = env ? env : "";
    while (!names.empty()) {
        const std::size_t comma = names.find(',');
        const std::string_view name = names.substr(0, comma);
        for (const ChannelName& c : kChannels) {
            // Unknown or empty names match no row and are skipped. "msg,reg" gives 1 | 4 = 5.
            if (name == c.name || name == "all") {
                g_debugChannels |= static_cast<unsigned>(c.channel);
            }
        }
        names = comma == std::string_view::npos ? std::string_view() : names.substr(comma + 1);
    }
}

void DebugLine(DebugChannel channel, const char* format, ...) {
    char text[512];
    va_list arguments;
    va_start(arguments, format);
    // Longer text is cut to 511 characters and the terminating zero.
    std::vsnprintf(text, sizeof text, format, arguments);
    va_end(arguments);
    std::fprintf(stderr, "%s: %s %s\n", device::ProgramName(), NameOf(channel), text);
}

}  // namespace ce::core
