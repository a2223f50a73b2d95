// One off-screen picture: a memory device context compatible with the screen and the bitmap
// selected into it, both owned.
#pragma once

#include "ce/gdi.h"
#include "skins/picture.h"

class MemoryImage {
  public:
    MemoryImage() = default;
    ~MemoryImage() { Destroy(); }
    MemoryImage(const MemoryImage&) = delete;
    MemoryImage& operator=(const MemoryImage&) = delete;
    MemoryImage(MemoryImage&& other) noexcept;
    MemoryImage& operator=(MemoryImage&& other) noexcept;

    // Makes a picture of that size compatible with `reference`, releasing any previous one.
    bool Create(HDC reference, int width, int height);
    // The same, holding the given pixels.
    bool CreateFromPicture(HDC reference, const skins::Picture& picture);
    // Deletes the context, then the bitmap; nothing when there is none.
    void Destroy();

    // Plain copies of width x height pixels: from `source` at (x, y) into the picture, and from
    // the picture to `target` at (x, y).
    bool Capture(HDC source, int x, int y);
    bool Put(HDC target, int x, int y) const;

    // Draws the whole picture at (x, y), leaving out the pixels of colour `key` (0x00BBGGRR).
    // Highlighted, it appears in inverted colours with the same transparent outline.
    bool Draw(HDC target, int x, int y, COLORREF key, bool highlighted);

    bool IsValid() const { return dc_ != nullptr; }
    HDC Dc() const { return dc_; }
    int Width() const { return width_; }
    int Height() const { return height_; }

  private:
    bool Adopt(HDC reference, HBITMAP bitmap, int width, int height);

    HDC dc_ = nullptr;
    HBITMAP bitmap_ = nullptr;
    HGDIOBJ previous_ = nullptr;  // the DC's own bitmap, selected back before deleting ours
    int width_ = 0;
    int height_ = 0;
};
