#include "framework/msg_wnd.h"

// The device's screen does not turn yet: it is always upright.
DWORD CurrentDisplayOrientation() {
    return 0;
}
