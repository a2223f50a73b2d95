// The window place file: two lines of text, "zoom Z" and "position X Y".
#include "backend/window_place.h"

#include <charconv>
#include <cstdio>
#include <string>
#include <string_view>
#include <system_error>

#include "backend/host_file.h"
#include "device/device.h"

namespace ce::backend {
namespace {

// Converts a WindowPlace to a short text and back. Reading runs from ReadWindowPlace through
// ReadHostFile to Parse, which splits the text into lines and gives them to ParseLine; one
// deviation rejects the whole text, so the caller gets a complete place or nothing. Writing fills
// a second file and renames it over the old one once it is closed.
constexpr std::size_t kMaxFileSize = 256;
constexpr int kMaxCoordinate = 1 << 20;  // far beyond any desktop

// Reads "<keyword> N..." with exactly `count` whole numbers in range; false otherwise.
bool ParseLine(std::string_view line, std::string_view keyword, int* values, int count) {
    if (line.substr(0, keyword.size()) != keyword) {
        return false;
    }
    line.remove_prefix(keyword.size());
    for (int i = 0; i < count; ++i) {
        // Exactly one space comes before a number: from_chars skips no blanks, so "zoom  2" fails
        // at the second one.
        if (line.empty() || line.front() != ' ') {
            return false;
        }
        line.remove_prefix(1);
        const auto [end, error] =
            std::from_chars(line.data(), line.data() + line.size(), values[i]);
        if (error != std::errc() || values[i] < -kMaxCoordinate || values[i] > kMaxCoordinate) {
            return false;
        }
        line.remove_prefix(static_cast<std::size_t>(end - line.data()));
    }
    // Leftover text fails the line, so "zoom 2x" is rejected although the 2 was read.
    return line.empty();
}

// Exactly two lines, the last one's line end optional.
std::optional<WindowPlace> Parse(std::string_view text) {
    const std::size_t zoomEnd = text.find('\n');
    // "zoom 2\n" has its line end at 6 and a size of 7: there is no second line.
    if (zoomEnd == std::string_view::npos || zoomEnd + 1 == text.size()) {
        return std::nullopt;
    }
    const std::string_view zoomLine = text.substr(0, zoomEnd);
    std::string_view positionLine = text.substr(zoomEnd + 1);
    if (const std::size_t end = positionLine.find('\n'); end != std::string_view::npos) {
        if (end + 1 != positionLine.size()) {
            return std::nullopt;
        }
        positionLine.remove_suffix(1);
    }
    WindowPlace place;
    int position[2] = {};
    // ParseLine only applies the wide coordinate range, so the zoom gets its narrower check here.
    if (!ParseLine(zoomLine, "zoom", &place.zoom, 1) ||
        !ParseLine(positionLine, "position", position, 2) || place.zoom < 1 ||
        place.zoom > kMaxPlaceZoom) {
        return std::nullopt;
    }
    place.x = position[0];
    place.y = position[1];
    return place;
}

}  // namespace

std::filesystem::path WindowPlaceFile() {
    return device::Root() / "window.conf";
}

std::optional<WindowPlace> ReadWindowPlace(const std::filesystem::path& file) {
    std::error_code error;
    // A missing file is normal and returns before the damage message.
    if (!std::filesystem::exists(file, error)) {
        return std::nullopt;
    }
    std::optional<WindowPlace> place;
    if (const std::optional<std::string> text = ReadHostFile(file, kMaxFileSize)) {
        place = Parse(*text);
    }
    if (!place) {
        std::fprintf(stderr, "%s: %s is damaged; the window opens in its default place\n",
                     device::ProgramName(), file.c_str());
    }
    return place;
}

bool WriteWindowPlace(const std::filesystem::path& file, const WindowPlace& place) {
    std::filesystem::path temporary = file;
    temporary += ".new";
    {
        HostFile out = OpenHostFile(temporary, "wb");
        // Buffered text may reach the disk only in fclose, so its result counts too; release()
        // keeps the owner from closing the file again.
        if (!out ||
            std::fprintf(out.get(), "zoom %d\nposition %d %d\n", place.zoom, place.x, place.y) <
                0 ||
            std::fclose(out.release()) != 0) {
            return false;
        }
    }
    std::error_code error;
    std::filesystem::rename(temporary, file, error);
    return !error;
}

}  // namespace ce::backend
