// Shows a skin file to its author: prints the header and renders every picture into one PNG.
//   skinsheet <file.skn> [<sheet.png>] [--zoom N] [--background RRGGBB]
//               [--set small|large] [--crop X,Y,W,H]
#include <cairo.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "skins/skin_format.h"

namespace {

using skins::CardSizeKind;
using skins::Picture;
using skins::SkinGroup;
using skins::SkinLayout;

// With no options given, both card sizes are shown unzoomed and uncropped; without a sheet path
// only the printed report is made.
struct Options {
    const char* skinPath = nullptr;
    const char* sheetPath = nullptr;
    int zoom = 1;
    bool small = true;
    bool large = true;
    int crop[4] = {0, 0, 0, 0};  // x, y, width, height of the sheet to write; 0 width: all
    std::uint32_t background = skins::PixelRgb(0, 128, 0);
};

// Options and paths may be mixed in any order. The first free word is the skin, the second the
// sheet, and a third one fails. Answers false for a usage error, also when no skin was named.
bool ParseOptions(int argc, char** argv, Options& o) {
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--zoom" && i + 1 < argc) {
            // atoi answers 0 for text that is no number, which the range test below turns away
            // together with a real 0.
            o.zoom = std::atoi(argv[++i]);
            if (o.zoom < 1 || o.zoom > 16) {
                return false;
            }
        } else if (arg == "--set" && i + 1 < argc) {
            const std::string set = argv[++i];
            // At most one of the two flags can become true; if neither does, the word was not a
            // known set.
            o.small = set == "small";
            o.large = set == "large";
            if (!o.small && !o.large) {
                return false;
            }
        } else if (arg == "--crop" && i + 1 < argc) {
            // All four numbers must be read. A width of 0 is refused here because WriteSheet takes
            // it as the sign that no crop was asked for.
            if (std::sscanf(argv[++i], "%d,%d,%d,%d", &o.crop[0], &o.crop[1], &o.crop[2],
                            &o.crop[3]) != 4 ||
                o.crop[2] <= 0 || o.crop[3] <= 0) {
                return false;
            }
        } else if (arg == "--background" && i + 1 < argc) {
            // Read as hexadecimal, so the digits RRGGBB land directly in the bit places of an
            // RGB24 pixel.
            o.background = static_cast<std::uint32_t>(std::strtoul(argv[++i], nullptr, 16));
        } else if (o.skinPath == nullptr) {
            o.skinPath = argv[i];
        } else if (o.sheetPath == nullptr) {
            o.sheetPath = argv[i];
        } else {
            return false;
        }
    }
    return o.skinPath != nullptr;
}

// Answers either a constant text or the caller's buffer, so the buffer must live until the result
// has been printed.
const char* FanStep(std::uint8_t v, char* buffer, std::size_t size) {
    if (v == skins::kKeepFanStep) {
        return "built-in";
    }
    std::snprintf(buffer, size, "%u", v);
    return buffer;
}

void PrintHeader(const skins::SkinHeader& h, std::size_t fileSize) {
    // The identifier is shown as four characters, lowest byte first: 0x44434241 gives "ABCD". The
    // fifth byte stays 0 and ends the string.
    char id[5] = {};
    for (int i = 0; i < 4; ++i) {
        const char c = static_cast<char>((h.uniqueId >> (8 * i)) & 0xFF);
        // Bytes outside printable ASCII become dots. Where char is signed, bytes from 0x80 up are
        // negative and fail the first test.
        id[i] = c >= 0x20 && c < 0x7F ? c : '.';
    }
    // One buffer for each fan step, since two results are needed at once within a single printf.
    // Three digits and the closing 0 fit easily.
    char b[4][8];
    std::printf("file size:          %zu bytes\n", fileSize);
    std::printf("identifier:         0x%08X (\"%s\")\n", h.uniqueId, id);
    std::printf("name:               \"%s\"\n", h.name.c_str());
    std::printf("back designs:       %u\n", h.backCount);
    std::printf("extra marks:        %u\n", h.extraCount);
    std::printf("small fan steps:    across %s, down %s\n", FanStep(h.smallFanAcross, b[0], 8),
                FanStep(h.smallFanDown, b[1], 8));
    std::printf("large fan steps:    across %s, down %s\n", FanStep(h.largeFanAcross, b[2], 8),
                FanStep(h.largeFanDown, b[3], 8));
    std::printf("transparent colour: %u %u %u\n", h.keyRed, h.keyGreen, h.keyBlue);
    // Doubled because a skin holds the same groups of pictures once for small and once for large
    // cards.
    std::printf("records:            %d\n",
                2 * (skins::kFaceCount + h.backCount + skins::kMarkCount + h.extraCount));
}

// The pictures of one set in the rows they are shown in.
std::vector<std::vector<const skins::SkinRecord*>> SheetRows(const SkinLayout& layout,
                                                             CardSizeKind kind) {
    // The rows hold pointers into the layout, so the layout must outlive them and must not be
    // parsed again meanwhile.
    std::vector<std::vector<const skins::SkinRecord*>> rows;
    auto record = [&](SkinGroup g, int i) { return &layout.Record(kind, g, i); };
    for (int suit = 0; suit < 4; ++suit) {
        rows.emplace_back();
        for (int rank = 0; rank < 13; ++rank) {
            rows.back().push_back(record(SkinGroup::Faces, suit * 13 + rank));
        }
    }
    rows.emplace_back();
    for (int i = 0; i < layout.GroupSize(SkinGroup::Backs); ++i) {
        rows.back().push_back(record(SkinGroup::Backs, i));
    }
    rows.emplace_back();
    rows.back().push_back(record(SkinGroup::Marks, skins::kPlainMark));
    for (int suit = 0; suit < 4; ++suit) {
        rows.back().push_back(record(SkinGroup::Marks, skins::SuitMark(suit)));
    }
    rows.emplace_back();
    for (int rank = 0; rank < 13; ++rank) {
        rows.back().push_back(record(SkinGroup::Marks, skins::RankMark(rank)));
    }
    for (int suit = 0; suit < 4; ++suit) {
        rows.emplace_back();
        for (int rank = 0; rank < 13; ++rank) {
            rows.back().push_back(record(SkinGroup::Marks, skins::CardMark(suit, rank)));
        }
    }
    // Extras are optional. The test keeps an empty row from adding a stray gap to the sheet.
    if (layout.GroupSize(SkinGroup::Extras) > 0) {
        rows.emplace_back();
        for (int i = 0; i < layout.GroupSize(SkinGroup::Extras); ++i) {
            rows.back().push_back(record(SkinGroup::Extras, i));
        }
    }
    return rows;
}

// The position counts in sheet pixels before crop and zoom. For a damaged record the picture is
// just a placeholder that sets the size of the cross.
struct Cell {
    int x = 0;
    int y = 0;
    bool decoded = false;
    Picture picture;
};

// Decodes and places every picture; answers the number of damaged ones.
int LayOut(const Options& o, const SkinLayout& layout, std::vector<Cell>& cells, int& width,
           int& height) {
    // Pictures are placed left to right and rows top to bottom, each row as high as its highest
    // picture. The sheet size comes out of the same walk, so the surface can be made afterwards
    // with exactly the room needed.
    constexpr int kGap = 4;
    constexpr int kSetGap = 16;
    int damaged = 0;
    int y = kGap;
    width = 0;
    for (CardSizeKind kind : {CardSizeKind::Small, CardSizeKind::Large}) {
        if (!(kind == CardSizeKind::Small ? o.small : o.large)) {
            continue;
        }
        for (const auto& row : SheetRows(layout, kind)) {
            int x = kGap;
            int rowHeight = 0;
            for (const skins::SkinRecord* record : row) {
                Cell cell;
                cell.x = x;
                cell.y = y;
                cell.decoded = skins::DecodeRecordAtOwnSize(*record, cell.picture);
                if (!cell.decoded) {
                    ++damaged;
                    // The placeholder keeps its place in the row, so the pictures after it do not
                    // slide onto each other. WriteSheet relies on its side of 12 when it draws the
                    // cross.
                    cell.picture = Picture(12, 12, 0);
                }
                // The step already includes the gap to the right: thirteen pictures 30 wide end at
                // x = 4 + 13 * 34 = 446, which is also the sheet width they need.
                x += cell.picture.width + kGap;
                rowHeight = std::max(rowHeight, cell.picture.height);
                cells.push_back(std::move(cell));
            }
            width = std::max(width, x);
            y += rowHeight + kGap;
        }
        y += kSetGap;
    }
    height = y;
    return damaged;
}

// The result tells only whether the PNG was written; damaged pictures are counted through the
// reference and do not stop the sheet.
bool WriteSheet(const Options& o, const SkinLayout& layout, int& damaged) {
    std::vector<Cell> cells;
    int width = 0;
    int height = 0;
    damaged = LayOut(o, layout, cells, width, height);
    cairo_surface_t* sheet = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height);
    // Cairo asks for a flush before its pixels are touched directly and for mark_dirty afterwards;
    // otherwise later drawing might use stale contents.
    cairo_surface_flush(sheet);
    auto* data = cairo_image_surface_get_data(sheet);
    // The stride is in bytes and may exceed width * 4, so rows are found on the byte pointer
    // before the cast to pixels.
    const int stride = cairo_image_surface_get_stride(sheet);
    const std::uint32_t key = layout.Header().KeyPixel();
    for (int y = 0; y < height; ++y) {
        auto* row = reinterpret_cast<std::uint32_t*>(data + y * stride);
        // The background goes down first, so key pixels need only be skipped below to look
        // transparent.
        std::fill(row, row + width, o.background);
    }
    for (const Cell& cell : cells) {
        for (int y = 0; y < cell.picture.height; ++y) {
            auto* row = reinterpret_cast<std::uint32_t*>(data + (cell.y + y) * stride);
            for (int x = 0; x < cell.picture.width; ++x) {
                const std::uint32_t p = cell.picture.At(x, y);
                if (!cell.decoded) {
                    // Draws both diagonals of the 12 by 12 placeholder in red: row 3 colours
                    // columns 3 and 8.
                    row[cell.x + x] = (x == y || x == 11 - y) ? 0xFF0000 : o.background;
                } else if (p != key) {
                    row[cell.x + x] = p;
                }
            }
        }
    }
    cairo_surface_mark_dirty(sheet);

    int left = 0;
    int top = 0;
    // The crop counts in unzoomed sheet pixels. A crop of 10,20,50,40 at zoom 3 gives an image of
    // 150 by 120 whose corner shows sheet pixel (10, 20).
    if (o.crop[2] > 0) {
        left = o.crop[0];
        top = o.crop[1];
        width = o.crop[2];
        height = o.crop[3];
    }
    cairo_surface_t* out =
        cairo_image_surface_create(CAIRO_FORMAT_RGB24, width * o.zoom, height * o.zoom);
    cairo_t* cr = cairo_create(out);
    cairo_scale(cr, o.zoom, o.zoom);
    // The scale is already set, so the shift is in sheet pixels too. Parts of a crop beyond the
    // sheet stay black.
    cairo_set_source_surface(cr, sheet, -left, -top);
    // Nearest keeps every zoomed pixel a sharp square. It must follow set_source_surface, which
    // makes a new pattern with the default filter.
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_NEAREST);
    cairo_paint(cr);
    cairo_destroy(cr);
    const bool written = cairo_surface_write_to_png(out, o.sheetPath) == CAIRO_STATUS_SUCCESS;
    cairo_surface_destroy(out);
    cairo_surface_destroy(sheet);
    return written;
}

}  // namespace

// Exits with 2 for wrong usage, 1 for a file that cannot be read, parsed, drawn in full or
// written, and 0 otherwise.
int main(int argc, char** argv) {
    Options o;
    if (!ParseOptions(argc, argv, o)) {
        std::fprintf(stderr,
                     "skinsheet: usage: skinsheet <file.skn> [<sheet.png>] [--zoom N] "
                     "[--background RRGGBB] [--set small|large] [--crop X,Y,W,H]\n");
        return 2;
    }
    std::ifstream in(o.skinPath, std::ios::binary);
    const std::vector<std::uint8_t> file{std::istreambuf_iterator<char>(in),
                                         std::istreambuf_iterator<char>()};
    // The iterators read the buffer directly and leave the stream's state alone, so what this test
    // notices is a failed open.
    if (!in.good() && !in.eof()) {
        std::fprintf(stderr, "skinsheet: cannot read %s\n", o.skinPath);
        return 1;
    }
    skins::SkinHeader header;
    if (!skins::ParseSkinHeader(file, header)) {
        std::fprintf(stderr, "skinsheet: %s is shorter than a skin header\n", o.skinPath);
        return 1;
    }
    // Printed before the records are parsed, so the author still sees the header of a file whose
    // records are cut short.
    PrintHeader(header, file.size());
    SkinLayout layout;
    if (!layout.Parse(file)) {
        std::fprintf(stderr, "skinsheet: the records of %s run past the end of the file\n",
                     o.skinPath);
        return 1;
    }
    // The card size is taken from the first face of each set, whatever --set asks for.
    for (CardSizeKind kind : {CardSizeKind::Small, CardSizeKind::Large}) {
        Picture face;
        const bool read =
            skins::DecodeRecordAtOwnSize(layout.Record(kind, SkinGroup::Faces, 0), face);
        std::printf("%s cards:        ", kind == CardSizeKind::Small ? "small" : "large");
        if (read) {
            std::printf("%d x %d\n", face.width, face.height);
        } else {
            std::printf("first face damaged\n");
        }
    }
    if (o.sheetPath == nullptr) {
        return 0;
    }
    int damaged = 0;
    if (!WriteSheet(o, layout, damaged)) {
        std::fprintf(stderr, "skinsheet: cannot write %s\n", o.sheetPath);
        return 1;
    }
    // Reported after the sheet has been written, so the author can see which pictures are crossed
    // out although the run counts as failed.
    if (damaged > 0) {
        std::fprintf(stderr, "skinsheet: %d damaged pictures (crossed out on the sheet)\n",
                     damaged);
        return 1;
    }
    return 0;
}
