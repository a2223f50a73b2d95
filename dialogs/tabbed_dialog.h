// A framed dialog of pages, one shown at a time, chosen with a tab control along the bottom.
#pragma once

#include <memory>
#include <vector>

#include "dialogs/framed_dialog.h"

namespace dialogs {

class TabbedDialog;

// One page: a modeless child dialog of the host's content, created hidden.
class DialogPage : public CeDialog {
  public:
    DialogPage(UINT templateId, TabbedDialog& host);

    // Creates the page's window (hidden) inside the host's content.
    bool CreatePage();

    virtual bool WantsScrolling();
    // Whether the page's values may be stored; `storing` tells whether OK asks.
    virtual bool Validate(bool storing);
    virtual void OnPageShown();
    virtual void OnPageHidden();
    virtual void OnPageHelp();

    void OnSize(UINT type, int width, int height, bool& handled) override;
    LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam, bool& handled) override;
    // Enter and Escape on a page close the frame as its softkeys do.
    void OnOK() override;
    void OnCancel() override;

    UINT TemplateId() const { return templateId_; }
    TabbedDialog& Host() { return host_; }

  private:
    UINT templateId_;
    TabbedDialog& host_;
};

class TabbedDialog : public FramedDialog {
  public:
    TabbedDialog(UINT titleStringId, UINT bitmapId, UINT menuBarId, UINT menuBarId2);
    ~TabbedDialog() override;

    // Adds a tab titled with string `titleStringId` for `page`, which the host then owns.
    void AddPage(UINT titleStringId, std::unique_ptr<DialogPage> page);

    virtual void SelectPage(DialogPage* page);
    virtual void SelectPage(int index);
    virtual void CreatePages();
    virtual void InitPages();
    virtual bool ValidatePages(bool storing);
    virtual void ApplyPages();

    int CurrentPage() const { return current_; }
    int PageCount() const { return static_cast<int>(pages_.size()); }
    DialogPage& Page(int index) { return *pages_[static_cast<std::size_t>(index)]; }
    HWND TabControl() const { return tab_; }

    BOOL OnInitDialog() override;
    void OnSize(UINT type, int width, int height, bool& handled) override;
    LRESULT OnNotify(int controlId, NMHDR* header, bool& handled) override;
    void OnFrameOK(bool& proceed) override;
    void OnFrameCancel(bool& proceed) override;
    void OnHelp() override;

  private:
    static int TabHeight();

    std::vector<std::unique_ptr<DialogPage>> pages_;
    int current_ = -1;
    HWND tab_ = nullptr;
};

}  // namespace dialogs
