// TranslateAcceleratorW over an accelerator table of this test's own resources.
#include <gtest/gtest.h>

#include "ce/resources.h"
#include "recorder.h"
#include "res/resource_table.h"

namespace {

using ce::testing::Recorder;

// Entries of 8 bytes: flags, key, command, padding (little-endian words).
constexpr unsigned char kTable[] = {
    FVIRTKEY | FCONTROL,
    0,
    'A',
    0,
    0x41,
    0x9C,
    0,
    0,  // Ctrl+A -> 40001
    FVIRTKEY,
    0,
    VK_F1,
    0,
    0x42,
    0x9C,
    0,
    0,  // F1 -> 40002
    0,
    0,
    'h',
    0,
    0x43,
    0x9C,
    0,
    0,  // the character h -> 40003
};
// The id 2 is what MAKEINTRESOURCEW(2) asks for below. The data is three entries of 8 bytes; in
// the first, the command bytes 0x41 0x9C read as 0x9C41, which is 40001.
const ce::res::ResourceEntry kEntries[] = {
    {9, nullptr, 2, nullptr, kTable, sizeof kTable},  // type 9: accelerators
};
const ce::res::ResourceTable kResources = {kEntries, 1};
// Registration runs while the program's globals are initialised, before any test body can load the
// table.
const bool registered = ce::res::RegisterResourceTable(kResources);

TEST(Accelerators, MatchingKeysBecomeCommands) {
    ASSERT_TRUE(registered);
    Recorder rec;
    HWND main = rec.Create(WS_VISIBLE, 0, 0, 240, 320);
    HACCEL table = LoadAcceleratorsW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(2));
    ASSERT_TRUE(table);

    // A matched key must give a command and no character, an unmatched one the reverse. The 1 in
    // the high word of a command marks it as coming from an accelerator.
    struct Case {
        std::vector<WORD> keys;  // pressed in order, released in reverse
        std::vector<WPARAM> commands;
        std::vector<WPARAM> chars;  // what reaches the window as characters
    };
    // Plain A misses the Ctrl+A entry and stays a character. The 'h' entry matches a character,
    // not a key: the key message for H passes through, TranslateMessage makes a WM_CHAR of it, and
    // that message matches on a later turn of the loop.
    for (const Case& c :
         {Case{{VK_CONTROL, 'A'}, {MAKEWPARAM(40001, 1)}, {}}, Case{{'A'}, {}, {'a'}},
          Case{{VK_F1}, {MAKEWPARAM(40002, 1)}, {}}, Case{{'H'}, {MAKEWPARAM(40003, 1)}, {}},
          Case{{VK_CONTROL, 'B'}, {}, {2}}}) {
        rec.Clear();
        for (WORD k : c.keys) {
            ce::headless::KeyDown(k);
        }
        for (auto it = c.keys.rbegin(); it != c.keys.rend(); ++it) {
            ce::headless::KeyUp(*it);
        }
        MSG m;
        // The test pumps messages itself because the accelerator call has to come before
        // translation and dispatch. A message it takes must go no further, or the key would also
        // arrive as a character.
        while (PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE)) {
            if (!TranslateAcceleratorW(main, table, &m)) {
                TranslateMessage(&m);
                DispatchMessageW(&m);
            }
        }
        std::vector<WPARAM> commands, chars;
        for (const auto& r : rec.All()) {
            if (r.message == WM_COMMAND) {
                commands.push_back(r.wParam);
            } else if (r.message == WM_CHAR) {
                chars.push_back(r.wParam);
            }
        }
        EXPECT_EQ(commands, c.commands) << c.keys.back();
        EXPECT_EQ(chars, c.chars) << c.keys.back();
    }
    // Without a table nothing is translated.
    EXPECT_EQ(TranslateAcceleratorW(main, nullptr, nullptr), 0);
}

}  // namespace
