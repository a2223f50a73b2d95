// The process's connection to the device's registry, opened on first use.
#pragma once

namespace ce::registry {

// Closes the database and makes every open key handle stale. The next registry call opens the
// database again (at the device's current registry path). Used at process end and by tests.
void CloseDatabase();

// Makes the registry changes made while it lives one transaction, written to disk with one sync
// when the outermost group ends: after a crash either all of them are there or none. A change
// that fails inside a group is undone alone, as outside one. Groups nest.
class ChangeGroup {
  public:
    ChangeGroup();
    ~ChangeGroup() { End(); }
    ChangeGroup(const ChangeGroup&) = delete;
    ChangeGroup& operator=(const ChangeGroup&) = delete;

    // Ends the group now: false when its changes could not be committed (they are all undone).
    bool End();

  private:
    bool open_ = true;
};

// While it lives, every registry change still commits at once (it is in the registry file, seen
// by other processes, and survives a crash or kill of the program) but without waiting for the
// disk; when the outermost one ends, the write-ahead log is synced once and every later change
// is synced at its commit again. What is traded: a power loss (not a crash or kill) while it is
// open, or before its end's sync finishes, may lose the changes made under it, never the ones
// made before. Meant for the first moments of a start. ChangeGroups inside it are one
// transaction each, as anywhere. Nests.
class SyncLater {
  public:
    SyncLater();
    ~SyncLater() { End(); }
    SyncLater(const SyncLater&) = delete;
    SyncLater& operator=(const SyncLater&) = delete;

    // Ends it now: false when the log could not be synced.
    bool End();

  private:
    bool open_ = true;
};

}  // namespace ce::registry
