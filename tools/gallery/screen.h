// Lengths designed for the 96 dpi screen, scaled to the device's density, and the pieces every
// gallery dialog shares: the bold blue title with its rule, and full-screen set-up.
#pragma once

#include "ce/windows.h"

namespace gallery {

// `pixels96` at the screen's density.
int Scale(int pixels96);

// A dialog template of the program's resources, or nullptr.
LPCDLGTEMPLATEW DialogTemplate(int id);

// Gives `dialog` its menu bar `barId` and makes it full screen above the bar, with the
// taskbar's "ok" button when `doneButton`. Answers the bar, or nullptr.
HWND MakeFullScreen(HWND dialog, int barId, bool doneButton);

// The title of a dialog: a static control in bold blue, a thin black rule under the title line.
class DialogTitle {
  public:
    DialogTitle() = default;
    ~DialogTitle();
    DialogTitle(const DialogTitle&) = delete;
    DialogTitle& operator=(const DialogTitle&) = delete;

    // Takes the static control `id` of `dialog` as the title.
    void Attach(HWND dialog, int id);
    // The answer to WM_CTLCOLORSTATIC for `control`, or nullptr when it is not the title.
    HBRUSH Colour(HWND control, HDC dc) const;
    // Draws the rule; for the dialog's WM_PAINT.
    void PaintRule(HDC dc) const;
    // Where the content starts below the rule, in the dialog's client coordinates.
    int Bottom() const;

  private:
    HWND dialog_ = nullptr;
    HWND title_ = nullptr;
    HFONT font_ = nullptr;
};

}  // namespace gallery
