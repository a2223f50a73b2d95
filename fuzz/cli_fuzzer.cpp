// The patiora-cli line protocol: the input is a session, one command a line.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "cli/command_driver.h"

namespace {

constexpr int kMaxLines = 400;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view session(reinterpret_cast<const char*>(data), size);
    cli::CommandDriver driver(engine::kQvgaCardMetrics);
    for (int line = 0; line < kMaxLines && !session.empty(); ++line) {
        const std::size_t end = session.find('\n');
        driver.Execute(session.substr(0, end));
        session.remove_prefix(end == std::string_view::npos ? session.size() : end + 1);
    }
    return 0;
}
