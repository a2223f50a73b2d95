// A read-only page of markup in the platform's viewer: the rules of the game and the help texts.
#pragma once

#include <string>
#include <string_view>

#include "dialogs/framed_dialog.h"

namespace dialogs {

class HtmlDialog : public FramedDialog {
  public:
    HtmlDialog(UINT titleStringId, std::u16string html);
    HtmlDialog(UINT titleStringId, UINT htmlStringId);
    ~HtmlDialog() override;

    HWND Viewer() const { return viewer_; }

    BOOL OnInitDialog() override;
    void OnSize(UINT type, int width, int height, bool& handled) override;
    void EndFrame(int result) override;

  private:
    std::u16string html_;
    HMODULE library_ = nullptr;
    HWND viewer_ = nullptr;
};

// The rules text of a definition as markup: every line feed becomes "<br>", every other byte
// stays, widened keeping its low 7 bits.
std::u16string RulesMarkup(std::string_view rules);

}  // namespace dialogs
