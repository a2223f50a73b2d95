#include "controls/classes.h"

namespace ce::controls {

bool RegisterControlClasses() {
    bool all = RegisterStatic();
    all = RegisterButton() && all;
    all = RegisterEdit() && all;
    all = RegisterListBox() && all;
    all = RegisterComboBox() && all;
    all = RegisterListView() && all;
    all = RegisterTabControl() && all;
    return all;
}

}  // namespace ce::controls
