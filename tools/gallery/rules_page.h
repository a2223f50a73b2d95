// The gallery's page of markup: a full-screen "Game Rules" dialog whose page is the device's
// markup viewer, long enough to wrap and scroll.
#pragma once

#include "ce/windows.h"

namespace gallery {

// Shows the page modally over `owner`; answers what it was closed with, or -1 when it could
// not be shown (no viewer on the device).
INT_PTR ShowRulesPage(HWND owner);

}  // namespace gallery
