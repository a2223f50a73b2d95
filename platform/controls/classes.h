// Registration of the device's standard control classes.
#pragma once

namespace ce::controls {

// Registers STATIC, BUTTON, COMBOBOX, EDIT, LISTBOX, SysListView32 and SysTabControl32 (and
// the combo box's list popup). Classes already registered are left as they are, so calling it
// again, for instance after the window manager was reset, is harmless. Answers false when a
// class could not be registered.
bool RegisterControlClasses();

// One class each, for RegisterControlClasses.
bool RegisterStatic();
bool RegisterButton();
bool RegisterEdit();
bool RegisterListBox();
bool RegisterComboBox();
bool RegisterListView();
bool RegisterTabControl();

}  // namespace ce::controls
