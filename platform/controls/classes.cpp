/*
 * Makes the standard control classes, either all together or on demand when a given name matches
 * one of theirs; an unknown name registers nothing.
 */
#include "controls/classes.h"

#include "ce/controls.h"
#include "core/text_util.h"

namespace ce::controls {

bool RegisterControlClasses() {
    bool all = RegisterStatic();
    // The call stands left of && so that an earlier failure does not keep the later classes from
    // being registered.
    all = RegisterButton() && all;
    all = RegisterEdit() && all;
    all = RegisterListBox() && all;
    all = RegisterComboBox() && all;
    all = RegisterListView() && all;
    all = RegisterTabControl() && all;
    return all;
}

bool IsControlClassName(std::u16string_view name) {
    for (std::u16string_view known : {WC_STATICW, WC_BUTTONW, WC_COMBOBOXW, WC_EDITW, WC_LISTBOXW,
                                      WC_LISTVIEWW, WC_TABCONTROLW}) {
        if (core::EqualsNoCase(name, known)) {
            return true;
        }
    }
    return false;
}

bool MakeControlClassesFor(std::u16string_view name) {
    if (!IsControlClassName(name)) {
        return false;
    }
    RegisterControlClasses();
    return true;
}

}  // namespace ce::controls
