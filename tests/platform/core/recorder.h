// A window class that records the messages its windows receive, for tests of the window manager.
#pragma once

#include <string>
#include <vector>

#include "ce/windows.h"
#include "device/headless.h"

namespace ce::testing {

struct Received {
    HWND window;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
};

class Recorder {
  public:
    // Registers class u"Rec" (with `classStyle` and a white background) on a fresh headless
    // device.
    explicit Recorder(UINT classStyle = 0, std::string_view profile = "qvga");
    ~Recorder();

    HWND Create(DWORD style, int x, int y, int width, int height, HWND parent = nullptr, int id = 0,
                DWORD exStyle = 0);

    // The messages received since the last Clear, optionally only those in `only`.
    std::vector<UINT> Messages(HWND window, const std::vector<UINT>& only = {}) const;
    std::vector<Received> All() const { return log_; }
    void Clear() { log_.clear(); }

    static Recorder* current;
    std::vector<Received> log_;
    // Optional extra behaviour, called before the default.
    LRESULT (*hook)(HWND, UINT, WPARAM, LPARAM, bool& handled) = nullptr;
};

}  // namespace ce::testing
