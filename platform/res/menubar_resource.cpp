/*
 * Decodes a menu-bar resource in one pass, testing the size before reading the buttons.
 */
#include "res/menubar_resource.h"

#include "bytes/byte_io.h"
#include "res/formats.h"

namespace ce::res {

std::optional<MenuBarResource> ParseMenuBar(std::span<const unsigned char> bytes) {
    byte_io::ByteReader reader(bytes);
    MenuBarResource bar;
    bar.menuId = reader.U16();
    const std::size_t count = reader.U16();
    // A button takes seven 16-bit words, so three buttons must leave exactly 42 bytes.
    if (!reader.Ok() || reader.Remaining() != count * format::kMenuBarButtonWords * 2) {
        return std::nullopt;
    }
    bar.buttons.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        MenuBarButton button{};
        button.image = reader.U16();
        button.command = reader.U16();
        button.state = reader.U16();
        button.style = reader.U16();
        button.stringId = reader.U16();
        // Skipping this word keeps the reader in step; otherwise `popup` would receive the
        // reserved value.
        reader.U16();  // reserved
        button.popup = reader.U16();
        bar.buttons.push_back(button);
    }
    return bar;
}

}  // namespace ce::res
