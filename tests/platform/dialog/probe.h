// What the dialog tests share: a control class that answers WM_GETDLGCODE as its template says
// and keeps a check mark, the test templates, and a way to run a modal loop with scripted input.
#pragma once

#include <functional>
#include <vector>

#include "ce/windows.h"
#include "device/headless.h"

namespace ce::testing {

// Registers class "Probe" on a fresh headless device of `profile`. A probe answers
// WM_GETDLGCODE with the low byte of its style, keeps BM_SETCHECK's state for BM_GETCHECK and
// counts the EM_SETSEL messages it gets.
void StartDevice(const char* profile = "qvga");
int SelectAllCount(HWND probe);

// The compiled template `id` of the test resources.
LPCDLGTEMPLATEW Template(int id);

// Calls `body` inside a program run on the headless device: each time the loop has nothing to
// do, the next step runs (typically injecting input); after the last, the device closes the
// program. Answers what `body` answered.
INT_PTR RunWithSteps(const std::function<INT_PTR()>& body,
                     std::vector<std::function<void()>> steps);

}  // namespace ce::testing
