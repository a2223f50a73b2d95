/*
 * Fills the shared display globals from one short-lived screen context; the scaling helpers read
 * them afterwards.
 */
#include "framework/display_metrics.h"

#include "ce/gdi.h"
#include "ce/window.h"

int g_HIDPI_LogPixelsX = 96;
int g_HIDPI_LogPixelsY = 96;
double g_HIDPI_PIFontScale = 1.0;
bool g_bIsVGA = false;
bool g_bSquareScreen = false;

void ReadDisplayMetrics() {
    HDC screen = GetDC(nullptr);
    // On failure every global keeps its 96-dpi default.
    if (!screen) {
        return;
    }
    g_HIDPI_LogPixelsX = GetDeviceCaps(screen, LOGPIXELSX);
    g_HIDPI_LogPixelsY = GetDeviceCaps(screen, LOGPIXELSY);
    g_bSquareScreen = GetDeviceCaps(screen, HORZRES) == GetDeviceCaps(screen, VERTRES);
    ReleaseDC(nullptr, screen);
    // 192 dpi gives 2.0, and 131 dpi about 1.36.
    g_HIDPI_PIFontScale = g_HIDPI_LogPixelsY / 96.0;
    g_bIsVGA = g_HIDPI_LogPixelsX == 192;
}
