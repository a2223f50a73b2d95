// Dialogs from templates bound to objects, shown modally or modelessly, with the handheld
// shell's conventions (full-screen set-up, activation and setting changes).
#pragma once

#include "ce/dialog.h"
#include "ce/shell.h"
#include "framework/base_wnd.h"
#include "framework/msg_wnd.h"

class CeBaseDialog : public CeBaseWnd, public CeMsgWnd {
  public:
    // The template by resource name or by id.
    explicit CeBaseDialog(LPCWSTR dialogTemplate);
    explicit CeBaseDialog(unsigned templateId);
    ~CeBaseDialog() override;

    virtual void OnCancel();
    virtual void OnOK();
    virtual BOOL OnInitDialog();
    // Answers the brush for a static control; the default leaves the message unhandled.
    virtual HBRUSH OnCtlColorStatic(HDC dc, HWND control, bool& handled);

    LRESULT Default() override;
    LRESULT ProcessMessage(UINT message, WPARAM wParam, LPARAM lParam, bool& handled) override;
    void OnSettingChange(WORD flag, LPCWSTR section, bool& handled) override;

    // A modeless dialog. Null template: the constructor's; null instance: the program's module.
    bool Create(LPCWSTR dialogTemplate = nullptr, HWND parent = nullptr,
                HINSTANCE instance = nullptr);
    // A modal dialog owned by `parent`, or by the top-level window of a child control given as
    // parent, or without one by the top-level window of the active window. Answers what
    // EndDialog was given, -1 when no dialog could be shown.
    INT_PTR DoModal(LPCWSTR dialogTemplate = nullptr, HWND parent = nullptr,
                    HINSTANCE instance = nullptr);
    BOOL EndDialog(INT_PTR result);
    // Flags for SHInitDialog at initialisation; 0: none (a modal dialog is centred instead).
    void SetSHInitFlags(DWORD flags) { shInitFlags_ = flags; }
    DWORD SHInitFlags() const { return shInitFlags_; }
    bool IsModal() const { return modal_; }
    // WM_INITDIALOG is being handled: commands and notifications are not passed on.
    bool IsInitialising() const { return initialising_; }

    // The window that owns a modal dialog shown with `parent`.
    static HWND ModalOwner(HWND parent);
    static INT_PTR CALLBACK DlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

  private:
    // The template's bytes; nullptr when the resource is missing.
    LPCDLGTEMPLATEW LoadTemplate(LPCWSTR dialogTemplate, HINSTANCE& instance) const;

    LPCWSTR template_;
    bool modal_ = false;
    DWORD shInitFlags_ = 0;
    SHACTIVATEINFO activateInfo_{};
    bool initialising_ = false;
    DLGPROC savedProcedure_ = nullptr;
};
