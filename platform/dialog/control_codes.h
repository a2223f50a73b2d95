// The few control messages and dialog codes the dialog manager speaks with the controls in a
// dialog, by number, so that it works with any control that answers them.
#pragma once

#include "ce/types.h"

namespace ce::dialog {

constexpr UINT kGetDlgCode = 0x0087;  // WM_GETDLGCODE
constexpr LRESULT kWantArrows = 0x0001;
constexpr LRESULT kWantTab = 0x0002;
constexpr LRESULT kWantAllKeys = 0x0004;
constexpr LRESULT kHasSetSel = 0x0008;
constexpr LRESULT kDefPushButton = 0x0010;
constexpr LRESULT kUndefPushButton = 0x0020;

constexpr UINT kButtonGetCheck = 0x00F0;  // BM_GETCHECK
constexpr UINT kButtonSetCheck = 0x00F1;  // BM_SETCHECK
constexpr UINT kEditSetSel = 0x00B1;      // EM_SETSEL
constexpr WORD kButtonClicked = 0;        // BN_CLICKED

}  // namespace ce::dialog
