// The commands the end-of-game dialogs answer, as the resource scripts number them.
#pragma once

namespace app {

inline constexpr int kCommandUndo = 40002;
inline constexpr int kCommandNewGame = 40005;
inline constexpr int kCommandRestart = 40006;

}  // namespace app
