/*
 * Stores text in malloc'd buffers owned by counted blocks, so copying a handle only raises a
 * count. New text gets its characters from AllocateBuffer and its block from NewBlock, which
 * writes the NUL and starts the count at 1. Buffer, SetLength and Append go through MakeOwn before
 * they write, so other handles on the same block never see the change. Widen and FormatV fill a
 * buffer directly and hand it to Adopt, which saves a second copy. The count is a plain integer,
 * so handles sharing a block need outside locking when several threads use them.
 */
#include "util/shared_string.h"

#include "util/exceptions.h"
#include "util/wide_format.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <limits>

namespace util {
namespace {

template <class Char>
std::size_t LengthOf(const Char* text) {
    std::size_t length = 0;
    while (text[length]) {
        ++length;
    }
    return length;
}

// Adds 32 to A through Z, so 'Q' (81) becomes 'q' (113). Other characters pass unchanged, so
// accented capitals still differ from their small forms.
template <class Char>
Char FoldAscii(Char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<Char>(c + ('a' - 'A')) : c;
}

constexpr std::size_t kFirstFormatBuffer = 1024;

}  // namespace

template <class Char>
Char* SharedString<Char>::AllocateBuffer(std::size_t capacity) {
    // The NUL takes one extra character; this bound keeps (capacity + 1) * sizeof(Char) from
    // wrapping round to a small allocation.
    if (capacity >= std::numeric_limits<std::size_t>::max() / sizeof(Char) - 1) {
        throw OutOfMemoryError();
    }
    auto* chars = static_cast<Char*>(std::malloc((capacity + 1) * sizeof(Char)));
    if (!chars) {
        throw OutOfMemoryError();
    }
    chars[0] = 0;
    return chars;
}

// Owns chars from the moment of the call: if the block cannot be allocated, the characters are
// freed before the throw, so callers need no cleanup. length must not exceed capacity, because the
// NUL is written at chars[length].
template <class Char>
typename SharedString<Char>::Block* SharedString<Char>::NewBlock(Char* chars, std::size_t length,
                                                                 std::size_t capacity) {
    auto* block = new (std::nothrow) Block{chars, capacity, length, 1};
    if (!block) {
        std::free(chars);
        throw OutOfMemoryError();
    }
    chars[length] = 0;
    return block;
}

// The buffer must come from malloc, as AllocateBuffer's does, since Release frees it and MakeOwn
// may realloc it. A null buffer gives the empty string.
template <class Char>
SharedString<Char> SharedString<Char>::Adopt(Char* buffer, std::size_t length,
                                             std::size_t capacity) {
    SharedString text;
    if (buffer) {
        text.block_ = NewBlock(buffer, length, capacity);
    }
    return text;
}

template <class Char>
SharedString<Char>::SharedString(const Char* text)
    : SharedString(text, text ? LengthOf(text) : 0) {}

template <class Char>
SharedString<Char>::SharedString(const Char* chars, std::size_t count) {
    if (!chars || count == 0) {
        return;
    }
    Char* buffer = AllocateBuffer(count);
    std::memcpy(buffer, chars, count * sizeof(Char));
    block_ = NewBlock(buffer, count, count);
}

template <class Char>
SharedString<Char>::SharedString(const SharedString& other) : block_(other.block_) {
    if (block_) {
        ++block_->references;
    }
}

template <class Char>
SharedString<Char>::SharedString(SharedString&& other) noexcept : block_(other.block_) {
    other.block_ = nullptr;
}

template <class Char>
SharedString<Char>& SharedString<Char>::operator=(const SharedString& other) {
    // Handles already on one block, self-assignment included, need no work. Otherwise the swap
    // leaves the old block in copy, whose destructor drops this handle's former share.
    if (block_ != other.block_) {
        SharedString copy(other);
        std::swap(block_, copy.block_);
    }
    return *this;
}

template <class Char>
SharedString<Char>& SharedString<Char>::operator=(SharedString&& other) noexcept {
    // Without this test, moving a handle onto itself would release its text and leave it null.
    if (this != &other) {
        Release();
        block_ = other.block_;
        other.block_ = nullptr;
    }
    return *this;
}

template <class Char>
SharedString<Char>::~SharedString() {
    Release();
}

template <class Char>
void SharedString<Char>::Release() {
    if (block_ && --block_->references == 0) {
        std::free(block_->chars);
        delete block_;
    }
    // Clearing the pointer lets the destructor run after an explicit Release without lowering the
    // count twice.
    block_ = nullptr;
}

template <class Char>
const Char* SharedString<Char>::Text() const {
    // Null handles point here, so reading an empty string needs no allocation and no null check.
    static const Char kEmpty[1] = {0};
    return block_ ? block_->chars : kEmpty;
}

template <class Char>
void SharedString<Char>::MakeOwn(std::size_t capacity) {
    if (block_ && block_->references == 1) {
        if (block_->capacity < capacity) {
            if (capacity >= std::numeric_limits<std::size_t>::max() / sizeof(Char) - 1) {
                throw OutOfMemoryError();
            }
            // realloc leaves the old buffer intact when it fails, and chars is replaced only after
            // success, so the handle keeps its text if this throws.
            void* grown = std::realloc(block_->chars, (capacity + 1) * sizeof(Char));
            if (!grown) {
                throw OutOfMemoryError();
            }
            block_->chars = static_cast<Char*>(grown);
            block_->capacity = capacity;
        }
        return;
    }
    // Shared or null: a copy of its own, keeping the capacity when it is enough.
    const std::size_t length = Length();
    const std::size_t room = std::max(capacity, Capacity());
    Char* buffer = AllocateBuffer(room);
    if (length > 0) {
        std::memcpy(buffer, block_->chars, length * sizeof(Char));
    }
    // The new block is complete before the old share is dropped; a throw up to this point leaves
    // the handle as it was.
    Block* own = NewBlock(buffer, length, room);
    Release();
    block_ = own;
}

// The pointer lasts only until this handle next changes its buffer. A handle copied afterwards
// shares these characters, so call Buffer again before writing more. A null handle gets a real
// block of capacity 0, holding just the NUL.
template <class Char>
Char* SharedString<Char>::Buffer() {
    MakeOwn(Capacity());
    return block_->chars;
}

template <class Char>
void SharedString<Char>::SetLength(std::size_t count) {
    if (count == 0 && !block_) {
        return;
    }
    const std::size_t length = Length();
    MakeOwn(count);
    // Spare room may still hold characters from an earlier, longer text, so it is cleared: going
    // from 3 to 6 zeroes indexes 3 to 5, and the NUL lands at 6. Shrinking keeps the capacity.
    if (count > length) {
        std::memset(block_->chars + length, 0, (count - length) * sizeof(Char));
    }
    block_->length = count;
    block_->chars[count] = 0;
}

template <class Char>
void SharedString<Char>::Append(const Char* chars, std::size_t count) {
    if (!chars || count == 0) {
        return;
    }
    const std::size_t length = Length();
    if (length > std::numeric_limits<std::size_t>::max() / 2 - count) {
        throw OutOfMemoryError();
    }
    const std::size_t total = length + count;
    // Characters taken from this very text stay readable: a second handle keeps the old block
    // alive while this one moves to a new one.
    const bool inside = block_ && chars >= block_->chars && chars < block_->chars + length;
    const std::size_t offset = inside ? static_cast<std::size_t>(chars - block_->chars) : 0;
    // The extra handle raises the count to at least 2, which makes MakeOwn copy rather than
    // realloc, even when the capacity would do. chars is then pointed at the same offset in the
    // old block.
    const SharedString source = inside ? *this : SharedString();
    MakeOwn(Capacity() >= total ? Capacity() : total + 4);
    if (inside) {
        chars = source.Text() + offset;
    }
    std::memmove(block_->chars + length, chars, count * sizeof(Char));
    block_->length = total;
    block_->chars[total] = 0;
}

template <class Char>
int SharedString<Char>::Find(const Char* pattern, int start, bool forward, bool ignoreCase) const {
    if (!pattern || !pattern[0] || start < 0) {
        return -1;
    }
    const std::size_t patternLength = LengthOf(pattern);
    const std::size_t length = Length();
    if (patternLength > length) {
        return -1;
    }
    const Char* text = Text();
    auto matchesAt = [&](std::size_t at) {
        for (std::size_t i = 0; i < patternLength; ++i) {
            const Char a = text[at + i];
            const Char b = pattern[i];
            if (ignoreCase ? FoldAscii(a) != FoldAscii(b) : a != b) {
                return false;
            }
        }
        return true;
    };
    // The earlier length test keeps this subtraction from wrapping. In "abcabc", the pattern "bc"
    // can start no later than 6 - 2 = 4.
    const std::size_t lastStart = length - patternLength;
    const auto from = static_cast<std::size_t>(start);
    if (forward) {
        for (std::size_t at = from; at <= lastStart; ++at) {
            if (matchesAt(at)) {
                return static_cast<int>(at);
            }
        }
    } else {
        // The test compares before it decrements, so index 0 is tried and the unsigned counter
        // ends the loop there. With lastStart 4 and start 10, at begins at 5 and the first index
        // tried is 4.
        for (std::size_t at = std::min(from, lastStart) + 1; at-- > 0;) {
            if (matchesAt(at)) {
                return static_cast<int>(at);
            }
        }
    }
    return -1;
}

template <class Char>
SharedString<Char> SharedString<Char>::Substring(const SharedString& source, int start, int count) {
    const auto length = static_cast<long long>(source.Length());
    if (length == 0 || count <= 0) {
        return {};
    }
    // A negative start moves to 0 without shortening count. For "hello", start 9 and count 3 give
    // from 4 and taken 1, so the result is "o".
    const long long from = std::clamp<long long>(start, 0, length - 1);
    const long long taken = std::min<long long>(count, length - from);
    return SharedString(source.Text() + from, static_cast<std::size_t>(taken));
}

// The member definitions live in this source file, so other sources can link only against the
// character types instantiated here.
template class SharedString<char>;
template class SharedString<WCHAR>;

SharedStringW Widen(const char* bytes, std::size_t count) {
    if (!bytes || count == 0) {
        return {};
    }
    WCHAR* buffer = SharedStringW::AllocateBuffer(count);
    for (std::size_t i = 0; i < count; ++i) {
        buffer[i] = static_cast<WCHAR>(static_cast<unsigned char>(bytes[i]) & 0x7F);
    }
    return SharedStringW::Adopt(buffer, count, count);
}

SharedStringW Widen(const SharedStringA& narrow) {
    return Widen(narrow.Text(), narrow.Length());
}

SharedStringW FormatV(const WCHAR* format, va_list args) {
    for (std::size_t capacity = kFirstFormatBuffer;; capacity *= 2) {
        WCHAR* buffer = SharedStringW::AllocateBuffer(capacity);
        va_list attempt;
        va_copy(attempt, args);
        const std::size_t length = FormatWide(buffer, capacity, format, attempt);
        va_end(attempt);
        // An answer above capacity means the text was cut. A text of 1500 units answers 1025 on
        // the first pass; that buffer is freed, and the 2048 pass answers 1500.
        if (length <= capacity) {
            return SharedStringW::Adopt(buffer, length, capacity);
        }
        std::free(buffer);
        // Checked before the loop doubles capacity, so the doubling cannot wrap.
        if (capacity > std::numeric_limits<std::size_t>::max() / 4) {
            throw OutOfMemoryError();
        }
    }
}

SharedStringW Format(const WCHAR* format, ...) {
    va_list args;
    va_start(args, format);
    // va_end must run even if formatting runs out of memory.
    struct End {
        va_list& list;
        ~End() { va_end(list); }
    } end{args};
    return FormatV(format, args);
}

}  // namespace util
