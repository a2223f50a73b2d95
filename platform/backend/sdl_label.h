// What the desktop shows of the program beside its picture: the host window's title is the
// program's main window's text, and its icon the icon of that window's class.
#pragma once

#include <SDL.h>

#include <string>

#include "ce/types.h"

namespace ce::backend {

class SdlLabel {
  public:
    // Follows the program's windows from now on, for `window`, whose title is `fallback` while
    // the main window has no text.
    SdlLabel(SDL_Window* window, std::string fallback);
    SdlLabel(const SdlLabel&) = delete;
    SdlLabel& operator=(const SdlLabel&) = delete;
    ~SdlLabel();

  private:
    void Follow();

    SDL_Window* window_;
    std::string fallback_;
    std::string title_;
    HICON icon_ = nullptr;
};

}  // namespace ce::backend
