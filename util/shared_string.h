// SharedString: a handle (one pointer) to a reference-counted text, narrow (bytes) or wide
// (UTF-16). Copies share the text; a change through a handle whose text is shared first gives
// that handle its own copy. A null handle is the empty string. Running out of memory throws
// util::OutOfMemoryError.
#pragma once

#include "ce/types.h"

#include <cstdarg>
#include <cstddef>
#include <string_view>

namespace util {

template <class Char>
class SharedString {
  public:
    SharedString() = default;
    // From a NUL-terminated text; a null or empty text gives the empty string.
    SharedString(const Char* text);  // NOLINT(google-explicit-constructor): as a text literal
    // From a counted buffer, copied.
    SharedString(const Char* chars, std::size_t count);
    SharedString(const SharedString& other);
    SharedString(SharedString&& other) noexcept;
    SharedString& operator=(const SharedString& other);
    SharedString& operator=(SharedString&& other) noexcept;
    ~SharedString();

    // A buffer for Adopt, with room for capacity characters and the NUL.
    static Char* AllocateBuffer(std::size_t capacity);
    // Takes a buffer from AllocateBuffer as the text's characters (no copy).
    static SharedString Adopt(Char* buffer, std::size_t length, std::size_t capacity);

    std::size_t Length() const { return block_ ? block_->length : 0; }
    std::size_t Capacity() const { return block_ ? block_->capacity : 0; }
    bool IsEmpty() const { return Length() == 0; }
    const Char* Text() const;  // never null; NUL-terminated
    std::basic_string_view<Char> View() const { return {Text(), Length()}; }
    Char operator[](std::size_t index) const { return Text()[index]; }

    // Writable characters of this handle's own copy.
    Char* Buffer();
    // Makes the text count characters long, growing the buffer when needed; new characters
    // are zero until the caller fills them.
    void SetLength(std::size_t count);
    // Adds count characters; when the buffer must grow, it grows to exactly the new length
    // plus room for 4 more characters (and the NUL).
    void Append(const Char* chars, std::size_t count);
    void Append(const SharedString& other) { Append(other.Text(), other.Length()); }
    // Drops this handle's share; the handle becomes the empty string.
    void Release();

    // The index of the first match at or after start (forward) or the last at or before it
    // (backward), or -1. An empty pattern or a negative start gives -1. Case is ignored for
    // ASCII letters when asked.
    int Find(const Char* pattern, int start, bool forward = true, bool ignoreCase = false) const;
    // count characters of source from start. start is clamped to the last character, count to
    // what remains; a count of 0 (or an empty source) gives the empty string.
    static SharedString Substring(const SharedString& source, int start, int count);

  private:
    struct Block {
        Char* chars;
        std::size_t capacity;  // characters, without the NUL
        std::size_t length;
        std::size_t references;
    };

    static Block* NewBlock(Char* chars, std::size_t length, std::size_t capacity);
    // Makes the block this handle's own with room for at least capacity characters.
    void MakeOwn(std::size_t capacity);

    Block* block_ = nullptr;
};

using SharedStringA = SharedString<char>;
using SharedStringW = SharedString<WCHAR>;

// One UTF-16 unit per byte, keeping the low 7 bits (0xE9 becomes 0x69).
SharedStringW Widen(const SharedStringA& narrow);
SharedStringW Widen(const char* bytes, std::size_t count);

// printf-style formatting (util/wide_format.h) into a buffer of 1024 units, doubled (2048,
// 4096, ...) and formatted again while the text does not fit; the result's length is exactly
// the text's, its capacity the buffer that fitted.
SharedStringW Format(const WCHAR* format, ...);
SharedStringW FormatV(const WCHAR* format, va_list args);

}  // namespace util
