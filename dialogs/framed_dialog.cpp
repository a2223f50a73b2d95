/*
 * Runs each dialog as two windows: a modal frame with the title and the softkey bar, and the
 * content as its child. RunModal starts the frame, whose initialisation creates the content and
 * lends it the title font and the bar. Commands from the bar reach the frame, which passes them on
 * to the content; OK and Cancel inside the content are sent to the frame, which asks the content's
 * hooks before it closes. The content owns the frame object, so the borrowed font and bar pointers
 * last as long as the frame does.
 */
#include "dialogs/framed_dialog.h"

#include "ce/dialog.h"
#include "ce/gdi.h"
#include "ce/shell.h"
#include "ce/window.h"
#include "dialogs/dialog_ids.h"
#include "dialogs/texts.h"
#include "dialogs/vertical_scroll.h"
#include "framework/display_metrics.h"
#include "framework/font.h"
#include "resources/ids.h"
#include "util/device.h"

namespace dialogs {
namespace {

// Shared by all framed dialogs. The window may be destroyed while its handle is still stored here,
// so it is read through MainWindow(), which checks it.
HWND g_mainWindow = nullptr;

// The title line: bold text in the highlight colour, then a black rule one pixel high.
constexpr int kTitleLine = 24;
constexpr int kTitleTextTop = 4;
constexpr int kTitleTextHeight = 18;
constexpr int kTitleTextLeft = 6;

}  // namespace

UINT FrameBitmapId() {
    return g_bIsVGA ? resource_ids::IDB_MENU_ICONS_VGA : resource_ids::IDB_MENU_ICONS;
}

// ---- DialogFrame

DialogFrame::DialogFrame(FramedDialog& content, UINT titleStringId, UINT bitmapId, UINT menuBarId,
                         UINT menuBarId2)
    : CeDialog(resource_ids::IDD_FRAME),
      content_(content),
      hasTitle_(titleStringId != 0),
      bitmapId_(bitmapId),
      menuBarId_(menuBarId),
      menuBarId2_(menuBarId2) {
    if (hasTitle_) {
        title_ = LoadText(titleStringId);
    }
    settingInfo_.cbSize = 12;
    SetSHInitFlags(SHIDIF_DONEBUTTON | SHIDIF_SIZEDLGFULLSCREEN | SHIDIF_SIPDOWN);
}

// Runs while the content is being destroyed, after the derived part of that object is gone, so
// nothing here may call content_.
DialogFrame::~DialogFrame() {
    menuBar_.reset();
    if (titleFont_) {
        DeleteObject(titleFont_);
    }
}

// The extra unit is the rule: unscaled, the title takes 0 to 23, the rule 24, and the content
// starts at 25.
int DialogFrame::TitleHeight(bool hasTitle) {
    return hasTitle ? ScaleY(kTitleLine + 1) : 0;
}

// The order matters: the font and the bar are handed to the content before Create, because the
// content's own OnInitDialog runs inside that call and may use them.
BOOL DialogFrame::OnInitDialog() {
    titleFont_ = GetFont(700, -11, u"Tahoma");
    if (hasTitle_) {
        SendDlgItemMessageW(resource_ids::IDC_FRAME_TITLE, WM_SETFONT,
                            reinterpret_cast<WPARAM>(titleFont_), TRUE);
        SetDlgItemTextW(hwnd_, resource_ids::IDC_FRAME_TITLE, title_.c_str());
    } else {
        // Each control is looked up first, so one that the template lacks is simply passed over.
        for (int id : {resource_ids::IDC_FRAME_TITLE, resource_ids::IDC_FRAME_PICTURE,
                       resource_ids::IDC_FRAME_EXTRA}) {
            if (HWND control = GetDlgItem(id)) {
                ::ShowWindow(control, SW_HIDE);
            }
        }
    }
    HINSTANCE instance = util::InstanceHandle();
    menuBar_ =
        std::make_unique<CMenuBar>(hwnd_, instance, menuBarId_, menuBarId2_, menuBarId2_ != 0,
                                   static_cast<int>(FrameBitmapId()), 4, 0);
    content_.frameFont_ = titleFont_;
    content_.menuBar_ = menuBar_.get();
    content_.Create(MAKEINTRESOURCEW(static_cast<WORD>(content_.contentTemplate_)), hwnd_,
                    instance);
    CeDialog::OnInitDialog();
    return TRUE;
}

// The content can veto the closing by clearing `proceed`; the frame then stays open and the modal
// loop goes on. OnCancel works the same way.
void DialogFrame::OnOK() {
    bool proceed = true;
    content_.OnFrameOK(proceed);
    if (proceed) {
        EndDialog(IDOK);
    }
}

void DialogFrame::OnCancel() {
    bool proceed = true;
    content_.OnFrameCancel(proceed);
    if (proceed) {
        EndDialog(IDCANCEL);
    }
}

// Answers for all statics of the frame, but only the title gets the highlight colour. The brush
// belongs to the system and must not be deleted.
HBRUSH DialogFrame::OnCtlColorStatic(HDC dc, HWND control, bool& handled) {
    handled = true;
    if (GetDlgCtrlID(control) == resource_ids::IDC_FRAME_TITLE) {
        SetTextColor(dc, GetSysColor(COLOR_HIGHLIGHT));
    }
    return GetSysColorBrush(COLOR_STATIC);
}

// Help calls the content directly. Other commands are sent on synchronously, and dropped while the
// content has no window; the content's result is not passed back.
int DialogFrame::OnCommand(WPARAM wParam, LPARAM lParam, bool& handled) {
    handled = true;
    if (LOWORD(wParam) == resource_ids::IDM_HELP) {
        content_.OnHelp();
        return 0;
    }
    if (content_.Hwnd()) {
        ::SendMessageW(content_.Hwnd(), WM_COMMAND, wParam, lParam);
    }
    return 0;
}

void DialogFrame::OnPaint(bool& handled) {
    handled = true;
    PAINTSTRUCT paint{};
    HDC dc = BeginPaint(&paint);
    RECT client{};
    GetClientRect(&client);
    // FillRect leaves out the bottom edge, so the rule covers ScaleY(24) up to, but not including,
    // ScaleY(25).
    const RECT rule{0, ScaleY(kTitleLine), client.right, ScaleY(kTitleLine + 1)};
    FillRect(dc, &rule, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    EndPaint(&paint);
}

// Gives the content everything below the title line. Unscaled, a titled frame of 240 by 268 gets a
// title 228 wide and a content of 240 by 243 at y = 25.
void DialogFrame::OnSize(UINT type, int width, int height, bool& handled) {
    CeDialog::OnSize(type, width, height, handled);
    if (HWND title = GetDlgItem(resource_ids::IDC_FRAME_TITLE)) {
        ::MoveWindow(title, ScaleX(kTitleTextLeft), ScaleY(kTitleTextTop),
                     width - 2 * ScaleX(kTitleTextLeft), ScaleY(kTitleTextHeight), TRUE);
    }
    const int top = TitleHeight(hasTitle_);
    if (content_.Hwnd()) {
        ::MoveWindow(content_.Hwnd(), 0, top, width, height - top, TRUE);
    }
}

// The shell function needs the raw message parameters, so they are taken from current_ and not
// from the arguments. `handled` stays false so that the message is also processed further.
void DialogFrame::OnSettingChange(WORD, LPCWSTR, bool& handled) {
    handled = false;
    if (hwnd_) {
        SHHandleWMSettingChange(hwnd_, current_.wParam, current_.lParam, &settingInfo_);
    }
}

// WM_HELP leads to the same hook as the Help command of the bar.
LRESULT DialogFrame::OnMessage(UINT message, WPARAM wParam, LPARAM lParam, bool& handled) {
    if (message == WM_HELP) {
        handled = true;
        content_.OnHelp();
        return 0;
    }
    return CeDialog::OnMessage(message, wParam, lParam, handled);
}

// ---- FramedDialog

FramedDialog::FramedDialog(UINT contentTemplate, UINT titleStringId, UINT bitmapId, UINT menuBarId,
                           UINT menuBarId2)
    : CeDialog(contentTemplate),
      contentTemplate_(contentTemplate),
      frame_(std::make_unique<DialogFrame>(*this, titleStringId, bitmapId, menuBarId, menuBarId2)) {
}

FramedDialog::~FramedDialog() = default;

void FramedDialog::SetMainWindow(HWND window) {
    g_mainWindow = window;
}

HWND FramedDialog::MainWindow() {
    return g_mainWindow && ::IsWindow(g_mainWindow) ? g_mainWindow : util::ActiveTopLevelWindow();
}

// The message to `parent` is posted, not sent, so the parent gets it from its own message queue
// after this call. A parent that is a framed content answers it in OnMessage by showing its bar.
int FramedDialog::RunModal(HWND parent) {
    const INT_PTR result = frame_->DoModal(nullptr, MainWindow(), util::InstanceHandle());
    ::SHSipPreference(frame_->Hwnd(), SIP_FORCEDOWN);
    if (parent) {
        SetActiveWindow(parent);
        SetForegroundWindow(parent);
        ::PostMessageW(parent, UM_SHOWMENUBAR, 0, 0);
    }
    return static_cast<int>(result);
}

// Closes the frame directly: OnFrameOK and OnFrameCancel are not asked, and `result` becomes the
// answer of RunModal.
void FramedDialog::EndFrame(int result) {
    ::EndDialog(frame_->Hwnd(), result);
}

void FramedDialog::OnFrameOK(bool&) {}

void FramedDialog::OnFrameCancel(bool&) {}

bool FramedDialog::WantsScrolling() {
    return false;
}

void FramedDialog::OnHelp() {}

// Zero tells the dialog manager to leave the focus where it is.
BOOL FramedDialog::OnInitDialog() {
    return 0;
}

// Goes through the frame instead of ending it here, so that OnFrameOK still has its say.
void FramedDialog::OnOK() {
    ::SendMessageW(frame_->Hwnd(), WM_COMMAND, IDOK, 0);
}

void FramedDialog::OnCancel() {
    ::SendMessageW(frame_->Hwnd(), WM_COMMAND, IDCANCEL, 0);
}

int FramedDialog::OnCommand(WPARAM wParam, LPARAM, bool& handled) {
    if (LOWORD(wParam) == resource_ids::IDM_HELP) {
        handled = true;
        OnHelp();
    }
    return 0;
}

// Scrolling is laid out again on every size change, after the base class has handled the new size.
// Overrides that place controls call this first.
void FramedDialog::OnSize(UINT type, int width, int height, bool& handled) {
    CeDialog::OnSize(type, width, height, handled);
    LayOutScrolling(hwnd_, WantsScrolling());
}

LRESULT FramedDialog::OnMessage(UINT message, WPARAM wParam, LPARAM lParam, bool& handled) {
    switch (message) {
        case UM_SHOWMENUBAR:
            handled = true;
            // The bar pointer is null until the frame has been initialised.
            if (menuBar_) {
                menuBar_->ShowMenuBar(true);
            }
            return 0;
        case WM_VSCROLL:
            handled = true;
            // The position is the high word of wParam, read as a signed 16-bit value.
            HandleVerticalScroll(hwnd_, LOWORD(wParam), static_cast<short>(HIWORD(wParam)));
            return 0;
        default:
            return CeDialog::OnMessage(message, wParam, lParam, handled);
    }
}

}  // namespace dialogs
