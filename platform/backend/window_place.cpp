// The window place file: two lines of text, "zoom Z" and "position X Y".
#include "backend/window_place.h"

#include <charconv>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>
#include <system_error>

#include "device/device.h"

namespace ce::backend {
namespace {

constexpr std::uintmax_t kMaxFileSize = 256;
constexpr int kMaxCoordinate = 1 << 20;  // far beyond any desktop

// Reads "<keyword> N..." with exactly `count` whole numbers in range; false otherwise.
bool ParseLine(std::string_view line, std::string_view keyword, int* values, int count) {
    if (line.substr(0, keyword.size()) != keyword) {
        return false;
    }
    line.remove_prefix(keyword.size());
    for (int i = 0; i < count; ++i) {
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
    return line.empty();
}

std::optional<WindowPlace> Parse(const std::string& text) {
    std::istringstream lines(text);
    std::string zoomLine;
    std::string positionLine;
    std::string rest;
    WindowPlace place;
    int position[2] = {};
    if (!std::getline(lines, zoomLine) || !std::getline(lines, positionLine) ||
        std::getline(lines, rest) || !ParseLine(zoomLine, "zoom", &place.zoom, 1) ||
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
    if (!std::filesystem::exists(file, error)) {
        return std::nullopt;
    }
    std::optional<WindowPlace> place;
    const std::uintmax_t size = std::filesystem::file_size(file, error);
    if (!error && size <= kMaxFileSize) {
        std::ifstream in(file, std::ios::binary);
        std::string text(static_cast<std::size_t>(size), '\0');
        if (in.read(text.data(), static_cast<std::streamsize>(text.size()))) {
            place = Parse(text);
        }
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
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out << "zoom " << place.zoom << "\nposition " << place.x << ' ' << place.y << '\n';
        if (!out.flush()) {
            return false;
        }
    }
    std::error_code error;
    std::filesystem::rename(temporary, file, error);
    return !error;
}

}  // namespace ce::backend
