// The process's connection to the device's registry, opened on first use.
#pragma once

namespace ce::registry {

// Closes the database and makes every open key handle stale. The next registry call opens the
// database again (at the device's current registry path). Used at process end and by tests.
void CloseDatabase();

}  // namespace ce::registry
