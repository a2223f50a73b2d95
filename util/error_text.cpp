#include "util/error_text.h"

namespace util {

SharedStringW ErrorText(DWORD code) {
    // The device keeps no message texts for its error codes, so every code takes the fallback.
    return Format(u"Error %d occured", static_cast<int>(code));
}

}  // namespace util
