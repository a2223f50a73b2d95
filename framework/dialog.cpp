/*
 * Records the client size that the template gave the dialog, then stretches the window to the
 * visible desktop when no shell sizing flags are set. The base class's OnInitDialog runs last, so
 * it sees the final window size.
 */
#include "framework/dialog.h"

BOOL CeDialog::OnInitDialog() {
    RECT client{};
    GetClientRect(&client);
    clientWidth_ = client.right - client.left;
    clientHeight_ = client.bottom - client.top;

    if (SHInitFlags() == 0) {
        SIPINFO sip{};
        sip.cbSize = sizeof sip;
        if (SHSipInfo(SPI_GETSIPINFO, 0, &sip, 0)) {
            // One pixel less than the desktop: edges 0 and 240 give 239.
            virtualWidth_ = sip.rcVisibleDesktop.right - sip.rcVisibleDesktop.left - 1;
            virtualHeight_ = sip.rcVisibleDesktop.bottom - sip.rcVisibleDesktop.top - 1;
        }
    }
    // Both are still zero when the shell sizes the dialog or the query failed; the window then
    // keeps its size.
    if (virtualWidth_ || virtualHeight_) {
        RECT window{};
        GetWindowRect(&window);
        const int width = virtualWidth_
                              ? virtualWidth_
                              : window.right - window.left + GetSystemMetrics(SM_CXVSCROLL);
        const int height = virtualHeight_
                               ? virtualHeight_
                               : window.bottom - window.top + GetSystemMetrics(SM_CYHSCROLL);
        ::SetWindowPos(hwnd_, nullptr, 0, 0, width, height,
                       SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    CeBaseDialog::OnInitDialog();
    return TRUE;
}
