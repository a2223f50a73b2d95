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

}  // namespace ce::registry
