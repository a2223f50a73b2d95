// Drawing: device contexts, bitmaps, brushes, pens, copies between pictures, rectangles,
// system colours and device capabilities.
#pragma once

#include "ce/types.h"

// Raster operations of BitBlt and StretchBlt.
constexpr DWORD SRCCOPY = 0x00CC0020;
// Bits 16 to 23 of a code are its truth table, worked out from source 0xCC, target 0xAA and brush
// 0xF0. Here 0xCC | 0xAA = 0xEE, so source and target are OR-ed.
constexpr DWORD SRCPAINT = 0x00EE0086;
// 0xCC & 0xAA = 0x88: source AND target. With a mask that is white where the target must stay, it
// blackens the shape that a following SRCPAINT then fills; the other order would leave the picture
// masked wrongly.
constexpr DWORD SRCAND = 0x008800C6;
// 0xCC ^ 0xAA = 0x66: exclusive or, so copying the same source twice to the same place brings the
// target back.
constexpr DWORD SRCINVERT = 0x00660046;
constexpr DWORD NOTSRCCOPY = 0x00330008;
constexpr DWORD DSTINVERT = 0x00550009;
constexpr DWORD PATCOPY = 0x00F00021;
constexpr DWORD BLACKNESS = 0x00000042;
constexpr DWORD WHITENESS = 0x00FF0062;

// Background modes.
constexpr int TRANSPARENT = 1;
constexpr int OPAQUE = 2;

// Stock objects.
constexpr int WHITE_BRUSH = 0;
constexpr int LTGRAY_BRUSH = 1;
constexpr int GRAY_BRUSH = 2;
constexpr int DKGRAY_BRUSH = 3;
constexpr int BLACK_BRUSH = 4;
constexpr int NULL_BRUSH = 5;
constexpr int HOLLOW_BRUSH = NULL_BRUSH;
constexpr int WHITE_PEN = 6;
constexpr int BLACK_PEN = 7;
constexpr int NULL_PEN = 8;
constexpr int SYSTEM_FONT = 13;

// Pen styles.
constexpr int PS_SOLID = 0;
constexpr int PS_NULL = 5;

// Object types of GetObjectType.
constexpr DWORD OBJ_PEN = 1;
constexpr DWORD OBJ_BRUSH = 2;
constexpr DWORD OBJ_DC = 3;
constexpr DWORD OBJ_FONT = 6;
constexpr DWORD OBJ_BITMAP = 7;
// A memory context has a number of its own, so a test for "is this a device context" has to accept
// both 3 and 10.
constexpr DWORD OBJ_MEMDC = 10;

// System colour indices. Callers may or may not carry the index flag; both are accepted.
constexpr int SYS_COLOR_INDEX_FLAG = 0x40000000;
// COLOR_WINDOW may arrive as 5 or as 0x40000005; the flag has to be masked off before the number
// can index a table.
constexpr int COLOR_SCROLLBAR = 0;
constexpr int COLOR_BACKGROUND = 1;
constexpr int COLOR_ACTIVECAPTION = 2;
constexpr int COLOR_INACTIVECAPTION = 3;
constexpr int COLOR_MENU = 4;
constexpr int COLOR_WINDOW = 5;
constexpr int COLOR_WINDOWFRAME = 6;
constexpr int COLOR_MENUTEXT = 7;
constexpr int COLOR_WINDOWTEXT = 8;
constexpr int COLOR_CAPTIONTEXT = 9;
constexpr int COLOR_ACTIVEBORDER = 10;
constexpr int COLOR_INACTIVEBORDER = 11;
constexpr int COLOR_APPWORKSPACE = 12;
constexpr int COLOR_HIGHLIGHT = 13;
constexpr int COLOR_HIGHLIGHTTEXT = 14;
constexpr int COLOR_BTNFACE = 15;
constexpr int COLOR_BTNSHADOW = 16;
constexpr int COLOR_GRAYTEXT = 17;
constexpr int COLOR_BTNTEXT = 18;
constexpr int COLOR_INACTIVECAPTIONTEXT = 19;
constexpr int COLOR_BTNHIGHLIGHT = 20;
constexpr int COLOR_3DDKSHADOW = 21;
constexpr int COLOR_3DLIGHT = 22;
constexpr int COLOR_INFOTEXT = 23;
constexpr int COLOR_INFOBK = 24;
constexpr int COLOR_STATIC = 25;
constexpr int COLOR_STATICTEXT = 26;
// The aliases share one index with the name they repeat, so a switch that lists both names of a
// pair does not compile.
constexpr int COLOR_3DFACE = COLOR_BTNFACE;
constexpr int COLOR_3DSHADOW = COLOR_BTNSHADOW;
constexpr int COLOR_3DHIGHLIGHT = COLOR_BTNHIGHLIGHT;
constexpr int COLOR_3DHILIGHT = COLOR_BTNHIGHLIGHT;
constexpr int COLOR_BTNHILIGHT = COLOR_BTNHIGHLIGHT;

// GetDeviceCaps indices.
constexpr int HORZRES = 8;
constexpr int VERTRES = 10;
constexpr int BITSPIXEL = 12;
constexpr int PLANES = 14;
constexpr int LOGPIXELSX = 88;
constexpr int LOGPIXELSY = 90;

// Bitmap descriptions.
constexpr DWORD BI_RGB = 0;
constexpr UINT DIB_RGB_COLORS = 0;

struct BITMAP {
    LONG bmType;
    LONG bmWidth;
    LONG bmHeight;
    // The distance in bytes between rows, which padding can make larger than the pixels need. Rows
    // of a DIB are rounded up to four bytes: 5 pixels of 16 bits take 10 bytes and are stored in
    // 12.
    LONG bmWidthBytes;
    WORD bmPlanes;
    WORD bmBitsPixel;
    LPVOID bmBits;
};

struct BITMAPINFOHEADER {
    // Set by the caller to the size of this header, 40 bytes, which tells the reader which layout
    // follows.
    DWORD biSize;
    LONG biWidth;
    LONG biHeight;  // positive: rows bottom-up; negative: rows top-down
    WORD biPlanes;
    WORD biBitCount;
    DWORD biCompression;
    DWORD biSizeImage;
    LONG biXPelsPerMeter;
    LONG biYPelsPerMeter;
    DWORD biClrUsed;
    DWORD biClrImportant;
};

// Blue comes first in memory, while a COLORREF keeps red in its lowest byte. Copying one over the
// other as a whole swaps red and blue: RGB(255, 0, 0) is 0x000000FF, which reads here as pure
// blue.
struct RGBQUAD {
    BYTE rgbBlue;
    BYTE rgbGreen;
    BYTE rgbRed;
    BYTE rgbReserved;
};

struct BITMAPINFO {
    BITMAPINFOHEADER bmiHeader;
    // Stands for a table of any length. More than one entry needs a larger block: 256 colours take
    // 40 + 256 * 4 = 1064 bytes, not sizeof(BITMAPINFO).
    RGBQUAD bmiColors[1];
};

// Device contexts.
HDC CreateCompatibleDC(HDC reference);
BOOL DeleteDC(HDC dc);
// Shows what has been drawn so far on the screen now, not when the loop next goes idle.
BOOL GdiFlush();
// Answers the object that was selected before. Keep it and select it back before deleting the new
// object or the context, since an object must not be deleted while it is selected.
HGDIOBJ SelectObject(HDC dc, HGDIOBJ object);
BOOL DeleteObject(HGDIOBJ object);
int GetObjectW(HGDIOBJ object, int size, LPVOID buffer);
DWORD GetObjectType(HGDIOBJ object);
HGDIOBJ GetStockObject(int index);
int GetDeviceCaps(HDC dc, int index);

int SetBkMode(HDC dc, int mode);
int GetBkMode(HDC dc);
COLORREF SetBkColor(HDC dc, COLORREF color);
COLORREF GetBkColor(HDC dc);
COLORREF SetTextColor(HDC dc, COLORREF color);
COLORREF GetTextColor(HDC dc);

// Bitmaps.
HBITMAP CreateCompatibleBitmap(HDC reference, int width, int height);
// The address of the pixels is stored through `bits`. That memory belongs to the bitmap, so the
// pointer must not be used after DeleteObject.
HBITMAP CreateDIBSection(HDC dc, const BITMAPINFO* info, UINT usage, void** bits, HANDLE section,
                         DWORD offset);

// Copies between pictures.
BOOL BitBlt(HDC target, int x, int y, int width, int height, HDC source, int sourceX, int sourceY,
            DWORD rop);
BOOL StretchBlt(HDC target, int x, int y, int width, int height, HDC source, int sourceX,
                int sourceY, int sourceWidth, int sourceHeight, DWORD rop);
// `source` is a device context or a bitmap. Pixels of colour `transparent` are left out.
BOOL TransparentImage(HDC target, int x, int y, int width, int height, HANDLE source, int sourceX,
                      int sourceY, int sourceWidth, int sourceHeight, COLORREF transparent);

// Brushes, pens and shapes.
HBRUSH CreateSolidBrush(COLORREF color);
HPEN CreatePen(int style, int width, COLORREF color);
int FillRect(HDC dc, const RECT* rect, HBRUSH brush);
BOOL InvertRect(HDC dc, const RECT* rect);
BOOL Rectangle(HDC dc, int left, int top, int right, int bottom);
BOOL MoveToEx(HDC dc, int x, int y, POINT* previous);
// The end point itself is not drawn: from (0, 0) to (5, 0) the pixels 0 to 4 are set.
BOOL LineTo(HDC dc, int x, int y);
COLORREF SetPixel(HDC dc, int x, int y, COLORREF color);
COLORREF GetPixel(HDC dc, int x, int y);
// RGB leaves the top byte 0, so its largest colour is 0x00FFFFFF and none it builds can be
// mistaken for this value.
constexpr COLORREF CLR_INVALID = 0xFFFFFFFF;

// System colours.
DWORD GetSysColor(int index);
HBRUSH GetSysColorBrush(int index);

// Rectangles.
BOOL SetRect(RECT* rect, int left, int top, int right, int bottom);
BOOL SetRectEmpty(RECT* rect);
BOOL CopyRect(RECT* target, const RECT* source);
BOOL IsRectEmpty(const RECT* rect);
BOOL EqualRect(const RECT* a, const RECT* b);
// The right and bottom edges lie outside: in {0, 0, 10, 10} the point (9, 9) is inside and (10, 5)
// is not. Rectangles that share an edge therefore never both claim a point.
BOOL PtInRect(const RECT* rect, POINT point);
BOOL OffsetRect(RECT* rect, int dx, int dy);
BOOL InflateRect(RECT* rect, int dx, int dy);
BOOL IntersectRect(RECT* result, const RECT* a, const RECT* b);
BOOL UnionRect(RECT* result, const RECT* a, const RECT* b);
// The result has to be a rectangle, so something is cut off only where `taken` spans the full
// width or height of `from`. {0, 0, 10, 10} less {6, 0, 10, 10} gives {0, 0, 6, 10}; less a corner
// piece it stays whole.
BOOL SubtractRect(RECT* result, const RECT* from, const RECT* taken);
