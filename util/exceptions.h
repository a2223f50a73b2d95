// The two exceptions of the utility layer. Nothing here catches them: the window framework's
// crash handler ends the program (they are never used for control flow).
#pragma once

#include <cstdint>
#include <new>
#include <stdexcept>

namespace util {

// Memory ran out in a string or array operation. Carries the platform's out-of-memory code.
class OutOfMemoryError : public std::bad_alloc {
  public:
    static constexpr std::uint32_t kCode = 0x8007000E;

    std::uint32_t Code() const { return kCode; }
    const char* what() const noexcept override { return "out of memory (0x8007000E)"; }
};

// A PointerArray count or capacity outside 0 .. 0x0FFFFFFE.
class ArrayRangeError : public std::out_of_range {
  public:
    static constexpr int kCapacity = -20;
    static constexpr int kCount = -21;

    explicit ArrayRangeError(int code)
        : std::out_of_range(code == kCapacity ? "array capacity out of range"
                                              : "array count out of range"),
          code_(code) {}
    int Code() const { return code_; }

  private:
    int code_;
};

}  // namespace util
