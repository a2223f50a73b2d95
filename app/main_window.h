// MainWindow: the program's one top-level window. It owns the menu bar, the play area, the game,
// the preferences, the card metrics and the game clock, creates and restores them at start-up,
// saves them on close, and carries out the player's commands and keys.
#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "app/background_solver.h"
#include "app/main_menu_bar.h"
#include "ce/shell.h"
#include "ce/window.h"
#include "device/registry_session.h"
#include "dialogs/options_dialog.h"
#include "engine/card_metrics.h"
#include "engine/tick_source.h"
#include "field/field_host.h"
#include "framework/wnd.h"
#include "records/game_clock.h"
#include "records/game_end.h"
#include "records/preferences.h"
#include "records/registry_store.h"

namespace engine {
class SolitaireGame;
}  // namespace engine
namespace field {
class GameField;
}

namespace app {

// The two deliverables differ in their screen class.
struct BuildVariant {
    bool vga = false;
};

// Sent, never posted, whenever the game in play may have ended.
inline constexpr UINT UM_CHECKGAMEEND = field::UM_CHECKGAMEEND;
inline constexpr UINT_PTR kClockTimer = 1;
inline constexpr UINT kClockPeriodMs = 50;
inline constexpr const char16_t* kMainWindowClass = u"FortalisVelmoraMainWindow";

class MainWindow final : public CeWnd, public field::FieldHost, public dialogs::OptionsHost {
  public:
    explicit MainWindow(const BuildVariant& build);
    ~MainWindow() override;

    // The one main window of the process; nullptr outside its lifetime.
    static MainWindow* Instance();

    field::GameField* Field() const { return field_.get(); }
    engine::SolitaireGame* Game() const { return game_.get(); }
    records::Preferences& Prefs() { return prefs_; }
    std::uint32_t CurrentGameNumber() const { return prefs_.curGameNumber; }
    records::GameClock& Clock() { return clock_; }
    const std::u16string& BasePath() const { return basePath_; }
    std::uint16_t HintCursor() const { return hintCursor_; }
    MainMenuBar& MenuBar() { return menuBar_; }

    // How long the solver may take: in the background for each position, and for each deal
    // drawn while "Winnable deals only" looks for a winnable one (up to `search` in all).
    struct SolverBudgets {
        solver::Budget background{std::chrono::milliseconds(2000), std::size_t{128} << 20};
        solver::Budget perDeal{std::chrono::milliseconds(1000), std::size_t{128} << 20};
        std::chrono::milliseconds search{5000};
    };
    SolverBudgets& Budgets() { return budgets_; }
    BackgroundSolver& Solver() { return solver_; }
    std::span<const std::uint8_t> DefinitionBytes() const { return definitionBytes_; }
    // The move "Show Next Move" blinked last.
    const engine::FoundMove& LastHint() const { return lastHint_; }
    // The solver's verdict on the position in play, once it has come in.
    std::optional<solver::Verdict> KnownVerdict() const;

    // Deals gameNumber (0: a fresh number) and starts the clock from 0.
    void NewGame(std::uint32_t gameNumber, bool redraw);
    void Restart() { NewGame(prefs_.curGameNumber, true); }
    // After a saved game was restored into the game.
    void RefreshAfterRestore();
    // The Undo command; false when there was nothing to undo ("No Undo" was shown).
    bool Undo();
    // The Redo command: plays the last undone step again; false when there was none ("No Redo"
    // was shown).
    bool Redo();
    void ShowNextMove();
    // Plays a move (or a tap: destination kAny) on the field's road of every move; false when the
    // engine refuses it.
    bool PlayMove(const engine::FoundMove& move);
    // Saves the preferences (clearing the unclean-exit marker) and the game in play.
    void SaveAll();
    // Saves the game in play (after every player action), its values in one transaction.
    void SaveGame();
    // Syncs what the start has written, once. The start's writes (the run marker, a first
    // start's defaults, the restored game's guard or the new deal) are in the registry file as
    // soon as they are made, so a crash or kill during the start finds its markers at the next
    // start, but they wait for the disk until the first picture is up; the loop calls this when
    // it first has nothing to do, and a message box calls it before it waits for the player.
    void CommitStartChanges();

    // Runs `show` with the clock stopped, so that the time a dialog is open does not count.
    template <typename Show>
    auto WithClockStopped(Show show) {
        clock_.Suspend();
        auto result = show();
        clock_.Resume();
        return result;
    }
    // A message box owned by this window, texts from the string table.
    int ShowMessage(UINT captionId, UINT textId, UINT type);

    // --- FieldHost ----------------------------------------------------------------------------
    const records::Preferences& Settings() const override { return prefs_; }
    std::uint32_t ElapsedSeconds() const override { return clock_.Elapsed(); }
    const engine::CardMetrics& CardMetrics() const override { return cardMetrics_; }
    SkinChoice& Skin() override { return skin_; }
    const SkinLoaderShell& SkinShell() const override { return skinShell_; }

    // --- OptionsHost --------------------------------------------------------------------------
    void SwitchGameType(std::uint32_t oldType, std::uint32_t newType) override;
    void SwitchMenuForm(bool softkey) override;
    void ApplyPlayOptions() override;
    void SavePreferences() override;
    CardImageSet* CardImages() override;
    SIZE LargeCardSize() override;

    // --- Handlers -----------------------------------------------------------------------------
    void OnClose(bool& handled) override;
    int OnCreate(CREATESTRUCTW* create, bool& handled) override;
    int OnCommand(WPARAM wParam, LPARAM lParam, bool& handled) override;
    void OnDestroy(bool& handled) override;
    void OnKeyDown(UINT key, UINT repeat, UINT flags, bool& handled) override;
    void OnSize(UINT type, int width, int height, bool& handled) override;
    void OnTimer(UINT_PTR id, bool& handled) override;
    void OnSettingChange(WORD flag, LPCWSTR section, bool& handled) override;
    LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam, bool& handled) override;

  private:
    class EndHost;
    class DeviceTicks final : public engine::TickSource {
      public:
        std::uint32_t TickCount() override;
    };

    bool LoadPreferences();
    bool LoadGameDefinition();
    void TakeSkinIntoPreferences();
    void FatalEnd();
    void CheckGameEnd();
    void ReloadField();
    void RebuildNavigator();
    records::GameRecords Records();
    // Any step the player makes (and every new position) ends what can be redone.
    void ForgetRedo();
    void DealChosenNumber();

    // The solver's part: a new position (after a move when byMove) drops the verdict and starts
    // a solve; a verdict that comes in may warn that the last move lost a winnable deal.
    void NotePosition(bool byMove);
    // Solves the position in play in the background.
    void StartSolve();
    void TakeVerdict(const BackgroundSolver::Finished& finished);
    // "Winnable deals only": the number of the first deal drawn that is proven winnable, now
    // dealt; the last one drawn when none is proven in time.
    std::uint32_t DealWinnable();
    // The Solve command: plays the winning line until it ends or a tap or key stops it.
    void ShowSolution();
    bool SolutionInterrupted();

    // The commands that show a dialog; each runs inside WithClockStopped.
    void ShowGameRules();
    void ShowAbout();
    void ShowBestTimes();
    void ShowStatistics();
    void ShowOptions();
    void ShowSkins();

    // Keyboard play.
    bool DirectionKey(UINT key);
    void Act();
    void Deselect();

    BuildVariant build_;
    MainMenuBar menuBar_;
    std::unique_ptr<field::GameField> field_;
    std::unique_ptr<engine::SolitaireGame> game_;
    engine::CardMetrics cardMetrics_{};
    std::uint16_t hintCursor_ = 0;
    std::vector<engine::FoundMove> redo_;  // undone steps, the next to redo last
    std::span<const std::uint8_t> definitionBytes_;
    BackgroundSolver solver_;
    SolverBudgets budgets_;
    std::uint64_t position_ = 0;              // counts the positions the solver was asked about
    std::vector<std::uint8_t> solvedRecord_;  // the record of that position
    std::optional<solver::Verdict> verdict_;
    std::vector<engine::FoundMove> winningLine_;
    bool lastMoveFromWinnable_ = false;  // the position before the last move was winnable
    bool bestHintShown_ = false;
    engine::FoundMove lastHint_;
    bool playingSolution_ = false;
    bool replaying_ = false;  // a redo is being played
    records::GameClock clock_;
    bool navigatorRefreshPending_ = false;
    bool inMenu_ = false;  // a popup menu is open: coming back to the window keeps the clock
    bool restoreUnconfirmed_ = false;  // a restored game not yet shown: its guard is still set
    // Open from creation to CommitStartChanges.
    std::optional<ce::registry::SyncLater> startChanges_;
    // The first position's solve waits for the start's changes: a position that makes the solver
    // fail then finds its guard on disk at the next start.
    bool solveAfterStart_ = false;
    bool ended_ = false;  // a fatal start-up condition ended the program
    records::Preferences prefs_;
    std::u16string basePath_;
    std::unique_ptr<records::PreferencesStore> prefsStore_;
    records::RegistryKeyValueStore store_;
    SkinChoice skin_;
    SkinLoaderShell skinShell_;
    DeviceTicks ticks_;
    SHACTIVATEINFO activation_{};
};

// The entry point's work: the build check, the single-instance hand-off, the main window and the
// message loop. Answers the exit code.
int RunMainWindow(HINSTANCE instance, int show, const BuildVariant& build);

}  // namespace app
