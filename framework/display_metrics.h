// The screen's density, read once at start-up, and the scaling of lengths designed in 96-dpi
// pixels.
#pragma once

// Logical pixels per inch across and down; 96 until ReadDisplayMetrics has run.
extern int g_HIDPI_LogPixelsX;
extern int g_HIDPI_LogPixelsY;
// g_HIDPI_LogPixelsY / 96.0: the factor for font heights.
extern double g_HIDPI_PIFontScale;
// The screen has exactly 192 dpi across.
extern bool g_bIsVGA;
// The screen is as wide as it is high.
extern bool g_bSquareScreen;

// Reads the values above from the screen's device context.
void ReadDisplayMetrics();

// A 96-dpi length on this screen, rounded to the nearest pixel.
constexpr int ScaleX(int length, int logPixelsX) {
    return (length * logPixelsX + 48) / 96;
}
constexpr int ScaleY(int length, int logPixelsY) {
    return (length * logPixelsY + 48) / 96;
}
inline int ScaleX(int length) {
    return ScaleX(length, g_HIDPI_LogPixelsX);
}
inline int ScaleY(int length) {
    return ScaleY(length, g_HIDPI_LogPixelsY);
}

// Between the two whole densities of the builds (for example 131 dpi), where some layouts give up
// a pixel or two.
inline bool IsIntermediateScale() {
    return g_HIDPI_PIFontScale > 1.0 && g_HIDPI_PIFontScale < 2.0;
}
