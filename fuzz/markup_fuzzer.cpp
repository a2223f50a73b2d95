// The markup viewer: pages of markup and plain text given in parts, laid out at a window size,
// painted, scrolled by keys, stylus and scroll-bar messages, resized and replaced.
// Input: the window's size (U8 each), the number of parts (U8), each part a plain-text flag (U8)
// and its UTF-16 text (chunk); then actions of one byte each followed by their arguments.
#include <cstddef>
#include <cstdint>
#include <string>

#include "ce/controls.h"
#include "ce/html.h"
#include "ce/resources.h"
#include "ce/window.h"
#include "device/headless.h"
#include "support/device.h"
#include "support/fuzz_input.h"

namespace {

constexpr int kMaxParts = 6;
constexpr int kMaxActions = 40;
constexpr WORD kKeys[] = {VK_UP, VK_DOWN, VK_PRIOR, VK_NEXT, VK_HOME, VK_END, VK_LEFT, VK_RETURN};

void AddText(HWND viewer, const std::u16string& text, bool plain) {
    SendMessageW(viewer, DTM_ADDTEXTW, plain, reinterpret_cast<LPARAM>(text.c_str()));
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::StartDevice();
    const HMODULE library = LoadLibraryW(u"Htmlview.dll");
    const auto init = reinterpret_cast<InitHtmlControlProc>(
        reinterpret_cast<void (*)()>(GetProcAddress(library, MAKEINTRESOURCEW(1))));
    if (!init || !init(GetModuleHandleW(nullptr))) {
        fuzz::Fail("the markup viewer is not available");
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    byte_io::ByteReader in({data, size});
    const int width = 1 + in.U8();
    const int height = 1 + in.U8() * 320 / 256;
    const HWND viewer =
        CreateWindowExW(0, WC_HTML, nullptr, WS_POPUP | WS_VISIBLE, 0, 0, width, height, nullptr,
                        nullptr, GetModuleHandleW(nullptr), nullptr);
    if (!viewer) {
        fuzz::Fail("no viewer window");
    }
    SendMessageW(viewer, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(u""));
    SendMessageW(viewer, DTM_ENABLECONTEXTMENU, 0, 1);
    const int parts = 1 + in.U8() % kMaxParts;
    for (int part = 0; part < parts; ++part) {
        const bool plain = (in.U8() & 1) != 0;
        AddText(viewer, fuzz::Utf16(fuzz::Chunk(in)), plain);
    }
    SendMessageW(viewer, DTM_ENDOFSOURCE, 0, 0);
    SetFocus(viewer);
    fuzz::Settle();

    for (int action = 0; action < kMaxActions && in.Remaining() > 0; ++action) {
        switch (in.U8() % 6) {
            case 0:
                ce::headless::Key(kKeys[in.U8() % std::size(kKeys)]);
                break;
            case 1: {
                const int x = in.U8() % width;
                const int y = in.U8() % height;
                ce::headless::Drag(x, y, in.U8() % width, in.U8() % height, 4);
                break;
            }
            case 2: {
                const WPARAM code = in.U8() % 9;
                const WPARAM position = in.U16();
                SendMessageW(viewer, WM_VSCROLL, MAKEWPARAM(code, position), 0);
                break;
            }
            case 3:
                MoveWindow(viewer, 0, 0, 1 + in.U8(), 1 + in.U8() * 320 / 256, TRUE);
                break;
            case 4:
                // More source after the end, as a second page of the same viewer.
                AddText(viewer, fuzz::Utf16(fuzz::Chunk(in)), (in.U8() & 1) != 0);
                SendMessageW(viewer, DTM_ENDOFSOURCE, 0, 0);
                break;
            case 5: {
                const std::u16string text = fuzz::Utf16(fuzz::Chunk(in));
                SendMessageW(viewer, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()));
                break;
            }
        }
        fuzz::Settle();
    }
    DestroyWindow(viewer);
    fuzz::Settle();
    return 0;
}
