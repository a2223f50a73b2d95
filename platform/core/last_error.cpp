/*
 * Keeps a separate last error code per thread, zero until first set; reading it does not clear it.
 */
#include "ce/errors.h"

namespace {
thread_local DWORD lastError = 0;
}

DWORD GetLastError() {
    return lastError;
}
void SetLastError(DWORD error) {
    lastError = error;
}
