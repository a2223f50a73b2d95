// "Options": the Game, Interface and Advanced pages of the player's settings, applied on OK.
#pragma once

#include <cstdint>

#include "ce/controls.h"
#include "ce/types.h"
#include "dialogs/tabbed_dialog.h"
#include "records/preferences.h"

class CardImageSet;

namespace dialogs {

// What applying the options needs of the main window.
class OptionsHost {
  public:
    virtual ~OptionsHost() = default;

    // prefs.gameType has just become `newType`: save the game in progress under `oldType`, load
    // the definition of `newType` and restore its saved game, or deal a new one.
    virtual void SwitchGameType(std::uint32_t oldType, std::uint32_t newType) = 0;
    // Rebuilds the main menu bar in the softkey or the icon form.
    virtual void SwitchMenuForm(bool softkey) = 0;
    // The field takes over prefs.playMode and prefs.animation.
    virtual void ApplyPlayOptions() = 0;
    // Writes every preference to the registry.
    virtual void SavePreferences() = 0;
    // The card pictures of the skin in use (for the card-back button); nullptr when none.
    virtual CardImageSet* CardImages() = 0;
    // The large card size of the card metrics, in pixels.
    virtual SIZE LargeCardSize() = 0;
};

// The Interface page keeps the card back and the colour being chosen until OK.
class InterfacePage : public DialogPage {
  public:
    InterfacePage(TabbedDialog& host, OptionsHost& options, int cardBack, COLORREF color);

    int CardBack() const { return cardBack_; }
    COLORREF Color() const { return color_; }

    int OnCommand(WPARAM wParam, LPARAM lParam, bool& handled) override;
    LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam, bool& handled) override;

  private:
    void ChooseBackground();
    void Draw(const DRAWITEMSTRUCT& item);

    OptionsHost& options_;
    int cardBack_;
    COLORREF color_;
};

class OptionsDialog : public TabbedDialog {
  public:
    OptionsDialog(records::Preferences& prefs, OptionsHost& host);

    void CreatePages() override;
    void InitPages() override;
    void ApplyPages() override;
    void OnHelp() override;

    // The help string of a page: the game, interface or advanced page's (the advanced page's
    // without the softkey option at an intermediate scale).
    static UINT HelpStringId(int page);

  private:
    void PlaceControls();
    void LoadValues();
    HWND PageWindow(int index) { return Page(index).Hwnd(); }

    records::Preferences& prefs_;
    OptionsHost& host_;
    InterfacePage* interface_ = nullptr;
};

// The Softkey Menu box is offered only at the two whole densities of the builds.
bool MenuFormChoosable();

}  // namespace dialogs
