/*
 * Holds a bitmap selected into its own memory device context and copies pixels between that
 * context and others. Create and CreateFromPicture drop the old picture, then meet in Adopt, which
 * takes over the new bitmap. A picture has both handles or neither, so checking dc_ is enough
 * before any copy.
 */
#include "skins/memory_image.h"

#include <utility>

#include "device/surface.h"

// The source is left with null handles, so its destructor frees nothing.
MemoryImage::MemoryImage(MemoryImage&& other) noexcept
    : dc_(std::exchange(other.dc_, nullptr)),
      bitmap_(std::exchange(other.bitmap_, nullptr)),
      previous_(std::exchange(other.previous_, nullptr)),
      width_(std::exchange(other.width_, 0)),
      height_(std::exchange(other.height_, 0)) {}

MemoryImage& MemoryImage::operator=(MemoryImage&& other) noexcept {
    // Without this check, assigning a picture to itself would destroy the handles it is about to
    // take.
    if (this != &other) {
        Destroy();
        dc_ = std::exchange(other.dc_, nullptr);
        bitmap_ = std::exchange(other.bitmap_, nullptr);
        previous_ = std::exchange(other.previous_, nullptr);
        width_ = std::exchange(other.width_, 0);
        height_ = std::exchange(other.height_, 0);
    }
    return *this;
}

// Takes ownership of bitmap, even on failure, and accepts nullptr so that a creation call can be
// passed straight in. The caller must have called Destroy, since the old handles are overwritten.
bool MemoryImage::Adopt(HDC reference, HBITMAP bitmap, int width, int height) {
    if (bitmap == nullptr) {
        return false;
    }
    HDC dc = CreateCompatibleDC(reference);
    if (dc == nullptr) {
        DeleteObject(bitmap);
        return false;
    }
    dc_ = dc;
    bitmap_ = bitmap;
    previous_ = SelectObject(dc_, bitmap_);
    width_ = width;
    height_ = height;
    return true;
}

bool MemoryImage::Create(HDC reference, int width, int height) {
    Destroy();
    if (width <= 0 || height <= 0) {
        return false;
    }
    return Adopt(reference, CreateCompatibleBitmap(reference, width, height), width, height);
}

bool MemoryImage::CreateFromPicture(HDC reference, const skins::Picture& picture) {
    Destroy();
    if (picture.width <= 0 || picture.height <= 0) {
        return false;
    }
    return Adopt(
        reference,
        ce::gdi::CreateBitmapFromPixels(picture.width, picture.height, picture.pixels.data()),
        picture.width, picture.height);
}

void MemoryImage::Destroy() {
    if (dc_ != nullptr) {
        // A bitmap cannot be deleted while it is selected, so the context gets its own one back
        // first.
        SelectObject(dc_, previous_);
        DeleteDC(dc_);
    }
    if (bitmap_ != nullptr) {
        DeleteObject(bitmap_);
    }
    dc_ = nullptr;
    bitmap_ = nullptr;
    previous_ = nullptr;
    width_ = 0;
    height_ = 0;
}

bool MemoryImage::Capture(HDC source, int x, int y) {
    return IsValid() && BitBlt(dc_, 0, 0, width_, height_, source, x, y, SRCCOPY);
}

bool MemoryImage::Put(HDC target, int x, int y) const {
    return IsValid() && BitBlt(target, x, y, width_, height_, dc_, 0, 0, SRCCOPY);
}

bool MemoryImage::Draw(HDC target, int x, int y, COLORREF key, bool highlighted) {
    if (!IsValid()) {
        return false;
    }
    if (!highlighted) {
        return TransparentImage(target, x, y, width_, height_, dc_, 0, 0, width_, height_, key);
    }
    // Inverted in place, drawn with the inverted key, inverted back: the outline stays clear.
    const RECT all{0, 0, width_, height_};
    InvertRect(dc_, &all);
    // The key flips along with the pixels: 0x00FF00FF becomes 0x0000FF00. The result is kept so
    // that the second inversion runs even when drawing fails.
    const BOOL drawn = TransparentImage(target, x, y, width_, height_, dc_, 0, 0, width_, height_,
                                        key ^ 0x00FFFFFF);
    InvertRect(dc_, &all);
    return drawn;
}
