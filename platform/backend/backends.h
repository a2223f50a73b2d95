// The backends the device can run on.
#pragma once

#include <memory>
#include <string_view>

#include "core/backend.h"

namespace ce::backend {

std::unique_ptr<core::Backend> MakeHeadless();
// An SDL window titled `title` showing the device screen; nullptr (with a line on standard
// error) when no window can be opened.
std::unique_ptr<core::Backend> MakeSdl(std::string_view title);

// Sets the allocator to give freed memory back to the system rather than keep it for later.
void KeepHeapSmall();

// Asks for WM_CLOSE on SIGTERM, SIGINT and SIGHUP.
void InstallCloseSignals();

// Waits up to `timeoutMs` (-1: no limit) for input on `hostFd` (-1: none) or for another
// process to call on this one; true when `hostFd` has input.
bool WaitForHost(int hostFd, int timeoutMs);

}  // namespace ce::backend
