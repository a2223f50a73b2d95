/*
 * Shows a page of HTML in the system's viewer control, which fills the whole content window. The
 * viewer's library is loaded when the dialog opens and kept until the object is destroyed, because
 * the control's code lives in it. The page is held as a string from construction on and handed to
 * the viewer once that exists. A helper turns plain rules text into such a page.
 */
#include "dialogs/html_dialog.h"

#include "ce/html.h"
#include "ce/resources.h"
#include "ce/window.h"
#include "dialogs/dialog_ids.h"
#include "dialogs/texts.h"
#include "resources/ids.h"
#include "util/device.h"

namespace dialogs {
namespace {

// The initialisation function is looked up by its export number, not by name.
constexpr int kInitOrdinal = 1;

}  // namespace

HtmlDialog::HtmlDialog(UINT titleStringId, std::u16string html)
    : FramedDialog(resource_ids::IDD_HTML, titleStringId, FrameBitmapId(),
                   resource_ids::IDR_CLOSE_BAR, resource_ids::IDR_CLOSE_BAR),
      html_(std::move(html)) {}

HtmlDialog::HtmlDialog(UINT titleStringId, UINT htmlStringId)
    : HtmlDialog(titleStringId, LoadText(htmlStringId)) {}

// The library goes last: freeing it while the viewer window still existed would leave that window
// without its code.
HtmlDialog::~HtmlDialog() {
    if (library_) {
        FreeLibrary(library_);
    }
}

BOOL HtmlDialog::OnInitDialog() {
    // Without the viewer the page stays empty; it can still be closed.
    library_ = LoadLibraryW(u"Htmlview.dll");
    if (!library_) {
        return FramedDialog::OnInitDialog();
    }
    // The export's real type is the initialisation function's.
    auto init = reinterpret_cast<InitHtmlControlProc>(
        reinterpret_cast<void*>(GetProcAddressW(library_, MAKEINTRESOURCEW(kInitOrdinal))));
    if (!init || !init(util::InstanceHandle())) {
        return FramedDialog::OnInitDialog();
    }
    RECT client{};
    GetClientRect(&client);
    // Fills the client area as it is now; OnSize keeps it filled later. The page is then added as
    // text, and DTM_ENDOFSOURCE must come last, as it tells the viewer that no more follows.
    viewer_ = CreateWindowExW(0, WC_HTML, u"", WS_CHILD | WS_VISIBLE, 0, 0, client.right,
                              client.bottom, hwnd_, nullptr, util::InstanceHandle(), nullptr);
    if (!viewer_) {
        return FramedDialog::OnInitDialog();
    }
    ::SetFocus(viewer_);
    ::SendMessageW(viewer_, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(u""));
    ::SendMessageW(viewer_, DTM_ENABLECONTEXTMENU, 0, 1);
    ::SendMessageW(viewer_, DTM_ADDTEXTW, 0, reinterpret_cast<LPARAM>(html_.c_str()));
    ::SendMessageW(viewer_, DTM_ENDOFSOURCE, 0, 0);
    FramedDialog::OnInitDialog();
    return FALSE;  // the viewer has the focus
}

void HtmlDialog::OnSize(UINT type, int width, int height, bool& handled) {
    FramedDialog::OnSize(type, width, height, handled);
    // The viewer is missing before initialisation, after EndFrame and when it could not be
    // created.
    if (viewer_) {
        ::MoveWindow(viewer_, 0, 0, width, height, TRUE);
    }
}

// Destroys the content window, and the viewer with it, before the frame ends. Clearing the handle
// keeps a later OnSize from using a dead window.
void HtmlDialog::EndFrame(int result) {
    DestroyWindow();
    viewer_ = nullptr;
    FramedDialog::EndFrame(result);
}

// Each newline becomes a line-break tag, and other bytes keep only their low seven bits: 0x41
// stays 0x41, 0xC1 becomes 0x41 too. Markup characters are not escaped, so tags in the text act as
// tags.
std::u16string RulesMarkup(std::string_view rules) {
    std::u16string markup;
    markup.reserve(rules.size());
    for (const char byte : rules) {
        if (byte == '\n') {
            markup += u"<br>";
        } else {
            markup += static_cast<char16_t>(static_cast<unsigned char>(byte) & 0x7F);
        }
    }
    return markup;
}

}  // namespace dialogs
