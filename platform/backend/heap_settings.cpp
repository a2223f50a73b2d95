// The C library's allocator as a long-running program with a small heap wants it.
#include <malloc.h>

#include "backend/backends.h"

namespace ce::backend {

namespace {

// Blocks from this size on get pages of their own, given back when freed; free memory above
// this at the top of the heap is given back too.
constexpr int kOwnPagesFrom = 128 * 1024;

}  // namespace

void KeepHeapSmall() {
#ifdef __GLIBC__
    // By default glibc raises both limits to the size of each large block freed, up to 32 MiB:
    // after start-up has freed a skin file or a solve its tables, the next blocks of that size
    // stay in the heap and their pages stay resident after they are freed. Fixed limits keep
    // what was freed from being held.
    mallopt(M_MMAP_THRESHOLD, kOwnPagesFrom);
    mallopt(M_TRIM_THRESHOLD, kOwnPagesFrom);
    // One heap for both threads: the background solver's small blocks then reuse and give
    // back the main heap's free room instead of keeping an arena of their own resident.
    mallopt(M_ARENA_MAX, 1);
#endif
}

}  // namespace ce::backend
