// The gallery program: a main window dressed as the game's, and the scenes shown over it one
// after another. A modal scene moves on when it is closed; the menu-bar scenes move on with
// Enter, Space or the right arrow. After the last scene the program ends.
#pragma once

#include "ce/windows.h"

namespace gallery {

// The program's entry: `commandLine` names one scene (see scenes.h) or none for all of them.
// Answers the exit code of the message loop (0 when the window was closed), or 2 for a command
// line that names no scene.
int WINAPI Main(HINSTANCE instance, HINSTANCE previous, LPWSTR commandLine, int show);

}  // namespace gallery
