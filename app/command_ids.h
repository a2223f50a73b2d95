// Command identifiers of the menus, softkeys and dialogs, as the resource scripts number them.
#pragma once

#include "records/command_ids.h"

namespace app {

inline constexpr int kCommandOk = 1;
inline constexpr int kCommandCancel = 2;
inline constexpr int kCommandHelp = 9;

inline constexpr int kCommandGameRules = 40001;
inline constexpr int kCommandNextMove = 40003;
inline constexpr int kCommandMenu = 40004;
inline constexpr int kCommandOptions = 40007;
inline constexpr int kCommandClose = 40008;
inline constexpr int kCommandBestTimes = 40009;
inline constexpr int kCommandClear = 40010;
inline constexpr int kCommandAbout = 40011;
inline constexpr int kCommandStatistics = 40018;
inline constexpr int kCommandSkins = 40019;
inline constexpr int kCommandRedo = 40031;
inline constexpr int kCommandGameNumber = 40032;
inline constexpr int kCommandSolve = 40033;

}  // namespace app
