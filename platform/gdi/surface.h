// The device screen: one surface the backend sizes for the profile and presents when dirty.
#pragma once

#include "device/surface.h"

namespace ce::gdi {

// The device screen. The backend sizes it for the profile and presents it when `ScreenDirty`.
Surface& ScreenSurface();
void ResizeScreen(int width, int height);
bool& ScreenDirty();

}  // namespace ce::gdi
