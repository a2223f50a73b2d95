// Registration of the device's standard control classes.
#pragma once

#include <string_view>

namespace ce::controls {

// Registers STATIC, BUTTON, COMBOBOX, EDIT, LISTBOX, SysListView32 and SysTabControl32 (and
// the combo box's list popup). Classes already registered are left as they are, so calling it
// again, for instance after the window manager was reset, is harmless. Answers false when a
// class could not be registered.
bool RegisterControlClasses();

// Whether `name` (compared without case) is one of the classes RegisterControlClasses makes.
bool IsControlClassName(std::u16string_view name);
// For the window manager: registers the classes when `name` is one of them (the window
// manager's StandardClassMaker).
bool MakeControlClassesFor(std::u16string_view name);

// One class each, for RegisterControlClasses.
bool RegisterStatic();
bool RegisterButton();
bool RegisterEdit();
bool RegisterListBox();
bool RegisterComboBox();
bool RegisterListView();
bool RegisterTabControl();

}  // namespace ce::controls
