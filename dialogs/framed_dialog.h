// The one way the program shows a dialog: a full-screen frame with a title line, a rule under it
// and a softkey bar, hosting the dialog's own content, a child dialog of its own template.
#pragma once

#include <memory>
#include <string>

#include "ce/types.h"
#include "framework/dialog.h"
#include "framework/menu_bar.h"

namespace dialogs {

class FramedDialog;

// The frame: template 602, whose only control is the title static.
class DialogFrame : public CeDialog {
  public:
    DialogFrame(FramedDialog& content, UINT titleStringId, UINT bitmapId, UINT menuBarId,
                UINT menuBarId2);
    ~DialogFrame() override;

    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;
    HBRUSH OnCtlColorStatic(HDC dc, HWND control, bool& handled) override;
    int OnCommand(WPARAM wParam, LPARAM lParam, bool& handled) override;
    void OnPaint(bool& handled) override;
    void OnSize(UINT type, int width, int height, bool& handled) override;
    void OnSettingChange(WORD flag, LPCWSTR section, bool& handled) override;
    LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam, bool& handled) override;

    bool HasTitle() const { return hasTitle_; }
    CMenuBar* MenuBar() const { return menuBar_.get(); }
    HFONT TitleFont() const { return titleFont_; }
    UINT BitmapId() const { return bitmapId_; }
    // The height of the title line and its rule; 0 without a title.
    static int TitleHeight(bool hasTitle);

  private:
    FramedDialog& content_;
    bool hasTitle_;
    std::u16string title_;
    UINT bitmapId_;
    UINT menuBarId_;
    UINT menuBarId2_;
    HFONT titleFont_ = nullptr;
    std::unique_ptr<CMenuBar> menuBar_;
    SHACTIVATEINFO settingInfo_{};
};

class FramedDialog : public CeDialog {
  public:
    FramedDialog(UINT contentTemplate, UINT titleStringId, UINT bitmapId, UINT menuBarId,
                 UINT menuBarId2);
    ~FramedDialog() override;

    // Shows the dialog modally over the main window (whatever `parent` is); afterwards `parent`,
    // when given, is activated and told to show its menu bar again. Answers IDOK after OK,
    // IDCANCEL after Cancel, or what the content passed to EndFrame.
    int RunModal(HWND parent);

    // The window modal dialogs are owned by; until it is set, the active top-level window.
    static void SetMainWindow(HWND window);
    static HWND MainWindow();

    virtual void EndFrame(int result);
    // Asked before the frame closes on OK or Cancel; `proceed` arrives true.
    virtual void OnFrameOK(bool& proceed);
    virtual void OnFrameCancel(bool& proceed);
    // A content that may be taller than its window scrolls.
    virtual bool WantsScrolling();
    virtual void OnHelp();

    BOOL OnInitDialog() override;
    // Enter and Escape inside the content close the frame as its softkeys do.
    void OnOK() override;
    void OnCancel() override;
    int OnCommand(WPARAM wParam, LPARAM lParam, bool& handled) override;
    void OnSize(UINT type, int width, int height, bool& handled) override;
    LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam, bool& handled) override;

    UINT ContentTemplate() const { return contentTemplate_; }
    DialogFrame& Frame() { return *frame_; }
    HWND FrameWindow() const { return frame_->Hwnd(); }

  protected:
    friend class DialogFrame;

    UINT contentTemplate_;
    std::unique_ptr<DialogFrame> frame_;
    HFONT frameFont_ = nullptr;
    CMenuBar* menuBar_ = nullptr;
};

}  // namespace dialogs
