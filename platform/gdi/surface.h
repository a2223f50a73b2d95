// The device screen: one surface the backend sizes for the profile and presents when dirty.
#pragma once

#include "device/surface.h"

namespace ce::gdi {

// The device screen. The backend sizes it for the profile and presents it when `ScreenDirty`.
Surface& ScreenSurface();
void ResizeScreen(int width, int height);
bool& ScreenDirty();

// Records that `area` (screen pixels) changed, so the backend presents it; sets ScreenDirty.
void NoteScreenChanged(const RECT& area);
// The parts of the screen that changed since the last call, as a few rectangles covering
// them (all of the screen when it was marked dirty without saying where); clears ScreenDirty.
std::vector<RECT> TakeScreenChanges();

}  // namespace ce::gdi
