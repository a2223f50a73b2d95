// Top-level windows known across processes of one user on one device: each process listens,
// per class of top-level window it shows, on a Unix socket in a folder only this user can enter
// (named after the device folder and the class). FindWindowW of another process's class
// connects to it, and SetForegroundWindow on what it found asks that process to bring its
// window forward. Both ends check that the other runs as the same user.
#pragma once

#include <filesystem>
#include <string>

#include "ce/types.h"

namespace ce::core::InstanceLink {

// A top-level window of this class now exists in this process; the first one claims the name
// unless another process of this user holds it.
void Offer(const std::u16string& className);
// The last top-level window of this class here is gone.
void Withdraw(const std::u16string& className);

// Whether another process shows a top-level window of the class.
bool Probe(const std::u16string& className);
// A handle standing for another process's window of the class, or nullptr.
HWND FindRemote(LPCWSTR className);
// Asks the process that has the class to bring that window (and its owned pop-ups) forward.
bool RaiseRemote(const std::u16string& className, bool withPopups);

// Where the socket for the class on this device lives; empty when this user has no private
// folder for it.
std::filesystem::path SocketPath(std::u16string_view className);

}  // namespace ce::core::InstanceLink
