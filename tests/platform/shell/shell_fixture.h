// A fresh headless device of the test's screen class, and program windows that note the
// messages the shell sends them.
#pragma once

#include <gtest/gtest.h>

#include <vector>

#include "ce/windows.h"
#include "device/headless.h"
#include "resources/ids.h"

namespace shelltest {

struct Note {
    HWND window;
    UINT message;
    WPARAM wParam;
};

class ShellTest : public ::testing::Test {
  protected:
    void SetUp() override;
    void TearDown() override;

    // A visible, active top-level window of the noting class.
    HWND MakeWindow(const char16_t* text, DWORD exStyle = 0, HWND owner = nullptr);
    // Its menu bar from a menu-bar resource of the program; nullptr when that fails.
    HWND MakeBar(HWND parent, UINT id, int bitmap = 0, int images = 0, DWORD flags = 0);
    // The main window's bar in the icon form, with the four-image strip.
    HWND MakeIconBar(HWND parent);

    std::vector<Note> Notes(UINT message) const;
    std::vector<WORD> Commands() const;  // the ids of the WM_COMMAND messages noted
    void ClearNotes();

  public:
    static int Scale(int length);  // 96-dpi pixels on this screen
    static bool IsVga();
    static int Width();
    static int Height();
    static int BarTop() { return Height() - Scale(26); }
};

// Every message the noting windows received, in order.
std::vector<Note>& NotesLog();

}  // namespace shelltest
