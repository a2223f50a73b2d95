/*
 * Runs the main window: creation, commands, dialogs, timer and shutdown all work on one game_,
 * shown by field_ and timed by clock_. A deal or an undo changes game_ first, then reloads the
 * field and saves. UM_CHECKGAMEEND leads to CheckGameEnd, which saves and lets the records code
 * examine the position through EndHost, whose calls can come back into NewGame or Undo. The timer
 * handles what has to wait: solver verdicts, navigator rebuilds and clock ticks. Once ended_ is
 * set, commands and ticks are ignored and SaveGame writes nothing.
 */
#include "app/main_window.h"

#include <algorithm>
#include <cstdio>
#include <span>
#include <utility>

#include "app/shell_services.h"
#include "ce/dialog.h"
#include "ce/resources.h"
#include "dialogs/about_dialog.h"
#include "dialogs/best_times_dialogs.h"
#include "dialogs/game_end_dialogs.h"
#include "dialogs/html_dialog.h"
#include "dialogs/skins_dialog.h"
#include "dialogs/statistics_dialog.h"
#include "engine/solitaire_game.h"
#include "field/game_field.h"
#include "framework/crash_report.h"
#include "framework/display_metrics.h"
#include "records/card_metrics_choice.h"
#include "records/registry_paths.h"
#include "resources/ids.h"
#include "skins/skin_loader.h"
#include "util/device.h"

namespace app {

namespace {

MainWindow* g_instance = nullptr;

std::u16string LoadText(UINT id) {
    // LoadStringW cuts a text to fit, at 511 characters and the terminator; an id without a string
    // gives length 0 and so an empty text.
    WCHAR buffer[512] = {};
    const int length = LoadStringW(util::InstanceHandle(), id, buffer, 512);
    return std::u16string(buffer, static_cast<std::size_t>(std::max(length, 0)));
}

}  // namespace

// The end-of-game examination's view of the main window.
class MainWindow::EndHost final : public records::GameEndHost {
  public:
    // Only references are kept, so the window and the records must outlive the host; CheckGameEnd
    // declares the records before it for that reason.
    EndHost(MainWindow& window, const records::GameRecords& gameRecords)
        : window_(window), records_(gameRecords) {}

    bool IsWon() override { return window_.game_->IsWon(); }
    bool AnyMoveLeft() override {
        // The move itself is thrown away. The search starts from 0 rather than hintCursor_, so the
        // check does not disturb the player's place among the hints.
        engine::FoundMove move;
        return window_.game_->FindMove(0, true, move);
    }
    void RebuildNavigator() override { window_.RebuildNavigator(); }
    bool AskWinnerName(std::uint32_t seconds) override {
        return dialogs::AskWinnerName(window_.prefs_, seconds);
    }
    void ShowBestTimes() override { dialogs::ShowBestTimes(records_.bestTimes); }
    void ShowWin() override { dialogs::ShowWin(); }
    int ShowLoss() override { return static_cast<int>(dialogs::ShowLoss()); }
    int ShowTimeUp() override { return static_cast<int>(dialogs::ShowTimeUp()); }
    bool Undo() override { return window_.Undo(); }
    // NewGame sends UM_CHECKGAMEEND and waits for it unless refreshNeeded is set, so CheckGameEnd
    // can run for the new deal before the examination of the old one has returned.
    void NewGame(std::uint32_t gameNumber) override { window_.NewGame(gameNumber, true); }
    void ResetHintCursor() override { window_.hintCursor_ = 0; }

  private:
    MainWindow& window_;
    const records::GameRecords& records_;
};

std::uint32_t MainWindow::DeviceTicks::TickCount() {
    return GetTickCount();
}

namespace {

// The crash line's context: the game in play and its deal, from fixed-size fields only.
void DescribeGameForCrash(char* buffer, std::size_t capacity) {
    // With no window, no game or no definition yet, the buffer is left as it was given.
    const MainWindow* main = MainWindow::Instance();
    const engine::SolitaireGame* game = main ? main->Game() : nullptr;
    if (!game || !game->HasDefinition()) {
        return;
    }
    const auto& name = game->Definition().name;
    // A name that fills its whole array has no terminator, so the length is measured within the
    // array and passed to %.*s. "Golf" followed by a zero gives 4.
    const int length = static_cast<int>(std::find(name.begin(), name.end(), '\0') - name.begin());
    std::snprintf(buffer, capacity, "game %.*s, deal %u", length, name.data(),
                  static_cast<unsigned>(main->CurrentGameNumber()));
}

}  // namespace

MainWindow::MainWindow(const BuildVariant& build)
    : build_(build), cardMetrics_(records::ChooseCardMetrics(build.vga, g_HIDPI_PIFontScale)) {
    // Set before the crash context is registered, because DescribeGameForCrash reaches the game
    // through Instance().
    g_instance = this;
    SetCrashContext(&DescribeGameForCrash);
}

MainWindow::~MainWindow() {
    solver_.Cancel();
    // The menu bar, the field and the game, in that order; the window itself goes with CeWnd.
    menuBar_.Destroy();
    // The field was given a bare pointer to the game, so it has to go before the game does.
    field_.reset();
    game_.reset();
    // If a later window has registered itself in the meantime, its pointer and crash context stay.
    if (g_instance == this) {
        g_instance = nullptr;
        SetCrashContext(nullptr);
    }
}

MainWindow* MainWindow::Instance() {
    return g_instance;
}

int MainWindow::ShowMessage(UINT captionId, UINT textId, UINT type) {
    // The start changes are closed first, so they are not held open for as long as the player
    // leaves the box standing.
    CommitStartChanges();
    const std::u16string caption = LoadText(captionId);
    const std::u16string text = LoadText(textId);
    return WithClockStopped(
        [&] { return MessageBoxW(hwnd_, text.c_str(), caption.c_str(), type); });
}

// --- Creation ---------------------------------------------------------------------------------

int MainWindow::OnCreate(CREATESTRUCTW* /*create*/, bool& handled) {
    handled = true;
    startChanges_.emplace();
    activation_ = SHACTIVATEINFO{};
    activation_.cbSize = 12;
    basePath_ = records::LoadRegistryBasePath(util::InstanceHandle());
    prefsStore_ = std::make_unique<records::PreferencesStore>(
        basePath_, records::DefaultSkinFileName(build_.vga, g_HIDPI_PIFontScale));
    skinShell_.findSharedFolder = [this](std::u16string& folder) {
        return prefsStore_->FindSharedFolder(folder);
    };
    skinShell_.loadString = [](UINT id) { return LoadText(id); };
    skinShell_.showMessage = [this](const std::u16string& caption, const std::u16string& text) {
        CommitStartChanges();
        MessageBoxW(hwnd_, text.c_str(), caption.c_str(), MB_OK);
    };
    skinShell_.endProgram = [this] { FatalEnd(); };

    dialogs::FramedDialog::SetMainWindow(hwnd_);
    // The preferences are not loaded yet, so the screen decides the first form: the QVGA build
    // starts with softkeys at scale 1.5 and with icons at 1.0.
    const bool softkeyAtStart = !build_.vga && g_HIDPI_PIFontScale > 1.0;
    // Returning -1 from window creation makes the system destroy the window, so this and the
    // failures below end the start.
    if (!menuBar_.Create(hwnd_, util::InstanceHandle(), build_.vga, softkeyAtStart)) {
        return -1;
    }
    field_ = field::GameField::Create(hwnd_, *this);
    if (!field_) {
        return -1;
    }
    game_ = std::make_unique<engine::SolitaireGame>();
    game_->SetTickSource(&ticks_);
    // A step added to the history leaves the position that the hints and the undone moves belonged
    // to, so the hint search begins again at 0 and the redo moves are dropped.
    game_->SetHistoryAppendedHook([this] {
        hintCursor_ = 0;
        ForgetRedo();
    });
    field_->SetGame(game_.get());

    if (!LoadPreferences()) {
        return 0;  // the program has been ended; the loop finds the quit message first
    }
    if (g_HIDPI_PIFontScale == 1.0 || g_HIDPI_PIFontScale == 2.0) {
        menuBar_.SetSoftkeyForm(prefs_.softkeyMenu != 0);
    } else {
        // At any other scale the saved choice is overruled: at 1.5 the preference becomes 1
        // whatever was stored.
        prefs_.softkeyMenu = 1;
    }
    field_->ApplyPlaySettings();
    if (!LoadGameDefinition()) {
        return -1;
    }

    // Cleared before the deal below, because NewGame leaves out its end check while the flag is
    // set.
    prefs_.refreshNeeded = false;
    clock_.Restart(0);
    clock_.Suspend();
    SetTimer(kClockTimer, kClockPeriodMs);

    std::uint32_t elapsed = 0;
    if (game_->RestoreState(store_, basePath_, elapsed)) {
        clock_.Restart(elapsed);
        field_->LoadLayout();
        field_->LoadCardImages();
        restoreUnconfirmed_ = true;
        NotePosition(false);
    } else {
        NewGame(0, false);
    }
    // The cursor lines are built on a later timer tick, not here. Until then OnKeyDown finds no
    // lines and swallows the keys.
    if (prefs_.KeyboardPlay() && field_) {
        field_->Navigator().ClearLines();
        navigatorRefreshPending_ = true;
    }
    return 0;
}

bool MainWindow::LoadPreferences() {
    const auto askReset = [this] {
        // "No" by default: one Enter must not erase the player's settings.
        return ShowMessage(resource_ids::IDS_ABNORMAL_END_CAPTION,
                           resource_ids::IDS_ABNORMAL_END_TEXT, MB_YESNO | MB_DEFBUTTON2) == IDYES;
    };
    if (prefsStore_->Load(prefs_, askReset) ==
        records::PreferencesStore::LoadResult::kApplicationCorrupted) {
        EndApplicationCorrupted(skinShell_);
        return false;
    }
    skin_ = SkinChoice{prefs_.skinFolder, prefs_.skinFilename, prefs_.skinUniqueID};
    return true;
}

// skin_ holds the skin in use, while the copy in prefs_ may be changed by the skin chooser. Call
// this before prefs_ is saved or handed to a dialog that works on the skin.
void MainWindow::TakeSkinIntoPreferences() {
    prefs_.skinFolder = skin_.folder;
    prefs_.skinFilename = skin_.fileName;
    prefs_.skinUniqueID = skin_.uniqueId;
}

bool MainWindow::LoadGameDefinition() {
    // Valid types run from 0 to kGameTypes - 1. Anything else would select a resource beyond the
    // game definitions, so it falls back to the first game.
    if (prefs_.gameType >= records::Preferences::kGameTypes) {
        prefs_.gameType = 0;
    }
    HINSTANCE instance = util::InstanceHandle();
    // Definitions have consecutive resource ids: game type 3 is read from
    // IDR_FIRST_GAME_DEFINITION + 3.
    HRSRC found = FindResourceW(instance,
                                MAKEINTRESOURCEW(static_cast<WORD>(
                                    resource_ids::IDR_FIRST_GAME_DEFINITION + prefs_.gameType)),
                                u"SOLDB");
    if (!found) {
        return false;
    }
    HGLOBAL loaded = LoadResource(instance, found);
    const auto* bytes = static_cast<const std::uint8_t*>(LockResource(loaded));
    const DWORD size = SizeofResource(instance, found);
    if (!bytes || size == 0) {
        return false;
    }
    const std::span<const std::uint8_t> definition(bytes, size);
    if (!game_->LoadDefinition(definition, cardMetrics_)) {
        return false;
    }
    // Assigned only after the load succeeded, so a refused definition leaves the earlier bytes in
    // place.
    definitionBytes_ = definition;  // resource memory: it lives as long as the program
    // The window's text (and so the taskbar's) names the game in play; the single-instance
    // hand-off finds the window by its class, whatever its text.
    SetWindowTextW(records::GameKeyName(game_->Definition().Name()).c_str());
    return true;
}

// The window is not destroyed here. ended_ makes the handlers idle until the loop meets the quit
// message, and tells OnClose not to save and OnDestroy not to post a second quit.
void MainWindow::FatalEnd() {
    ended_ = true;
    KillTimer(kClockTimer);
    PostQuitMessage(0);
}

// --- The deal ---------------------------------------------------------------------------------

void MainWindow::NewGame(std::uint32_t gameNumber, bool redraw) {
    // Number 0 asks for a deal of the program's choosing, and only then does winnableOnly count:
    // NewGame(0) goes to DealWinnable, while NewGame(1234) deals 1234 even with the option on. The
    // number actually dealt is what gets stored.
    prefs_.curGameNumber =
        gameNumber == 0 && prefs_.winnableOnly ? DealWinnable() : game_->NewGame(gameNumber);
    hintCursor_ = 0;
    redo_.clear();  // even when a redo's move ended the game
    ReloadField();
    // The clock goes back to 0 before the save, since SaveGame writes the elapsed time along with
    // the position.
    clock_.Restart(0);
    SaveGame();
    NotePosition(false);
    if (redraw) {
        field_->Redraw();
    }
    // While refreshNeeded is set the check is left to ShowOptions, which clears the flag and sends
    // the message after its dialog has closed.
    if (!prefs_.refreshNeeded) {
        SendMessageW(UM_CHECKGAMEEND);
    }
}

void MainWindow::RefreshAfterRestore() {
    field_->LoadLayout();
    field_->LoadCardImages();
    // Restarting from its own reading sets the clock going afresh without losing the seconds
    // already played.
    clock_.Restart(clock_.Elapsed());
    NotePosition(false);
}

void MainWindow::ReloadField() {
    field_->LoadLayout();
    field_->LoadCardImages();
    // The lines describe spots of the previous layout. A caller that wants the cursor back must
    // rebuild them, at once as Undo does or through navigatorRefreshPending_.
    if (prefs_.KeyboardPlay()) {
        field_->Navigator().ClearLines();
    }
}

void MainWindow::RebuildNavigator() {
    // The comparison turns any nonzero setting into 1, so a stored 7 selects the same algorithm as
    // 1 and no other value reaches the cast.
    field_->Navigator().Rebuild(
        true, false, prefs_.KeyboardPlay(),
        static_cast<field::NavigationAlgorithm>(prefs_.keyboardNavAlg != 0));
    field_->Redraw();
}

// Made afresh on each call because the key comes from the loaded definition; an object kept across
// SwitchGameType would still point at the old game's records.
records::GameRecords MainWindow::Records() {
    return records::GameRecords(store_, basePath_,
                                records::GameKeyName(game_->Definition().Name()));
}

void MainWindow::CheckGameEnd() {
    if (ended_ || !game_->HasRunTimePart()) {
        return;
    }
    // Every move and tap ends here: the game is kept as it now stands, so that an end without
    // the closing save loses at most the action in flight.
    SaveGame();
    NotePosition(true);
    if (playingSolution_) {
        return;  // the solution's own end is no game played
    }
    const records::GameRecords gameRecords = Records();
    EndHost host(*this, gameRecords);
    records::ExamineGameEnd(host, clock_, prefs_, gameRecords, records::WallClockSeconds());
}

// --- Commands ---------------------------------------------------------------------------------

bool MainWindow::Undo() {
    // Read before UndoStep, which takes away the step it describes.
    const engine::FoundMove undone = game_->LastStepAction();
    if (!game_->UndoStep()) {
        ShowMessage(resource_ids::IDS_NO_UNDO_CAPTION, resource_ids::IDS_NO_UNDO_TEXT, MB_OK);
        return false;
    }
    if (undone.source != engine::kAny) {
        redo_.push_back(undone);
    } else {
        redo_.clear();  // a step of a saved game: what it did is not known
    }
    NotePosition(false);
    ReloadField();
    field_->Redraw();
    // ReloadField has just cleared the cursor lines, so they are built again for the position now
    // shown.
    if (prefs_.KeyboardPlay()) {
        RebuildNavigator();
    }
    SaveGame();
    return true;
}

void MainWindow::ShowNextMove() {
    // This hint leaves hintCursor_ at 0, so with bestHintShown_ now set the next request begins
    // the ordinary search at its start.
    if (hintCursor_ == 0 && !bestHintShown_ && !winningLine_.empty()) {
        // The first hint after a move is the next move of a proven win.
        bestHintShown_ = true;
        lastHint_ = winningLine_.front();
        field_->FlashHint(lastHint_.source, lastHint_.destination);
        return;
    }
    engine::FoundMove move;
    bool found = game_->FindMove(hintCursor_, false, move);
    // Past the last move the search wraps round. If it fails at cursor 2, the cursor returns to 0,
    // the search is repeated, and a hit leaves the cursor at 1. A failure at 0 means there is
    // nothing to show, so no second search is made.
    if (!found && hintCursor_ != 0) {
        hintCursor_ = 0;
        found = game_->FindMove(0, false, move);
    }
    if (found) {
        lastHint_ = move;
        field_->FlashHint(move.source, move.destination);
        ++hintCursor_;
    }
}

int MainWindow::OnCommand(WPARAM wParam, LPARAM /*lParam*/, bool& handled) {
    if (ended_ || !game_) {
        return 0;
    }
    switch (LOWORD(wParam)) {
        case resource_ids::IDM_UNDO:
            Undo();
            break;
        case resource_ids::IDM_REDO:
            Redo();
            break;
        case resource_ids::IDM_GAME_NUMBER:
            DealChosenNumber();
            break;
        case resource_ids::IDM_SOLVE:
            ShowSolution();
            break;
        case resource_ids::IDM_NEXT_MOVE:
            ShowNextMove();
            break;
        case resource_ids::IDM_NEW_GAME:
            // The abandoned game must be recorded first: NewGame replaces the deal and sets the
            // clock to 0.
            records::RecordAbandonedGame(clock_, Records());
            NewGame(0, true);
            break;
        case resource_ids::IDM_RESTART:
            records::RecordAbandonedGame(clock_, Records());
            Restart();
            break;
        case resource_ids::IDM_GAME_RULES:
            ShowGameRules();
            break;
        case resource_ids::IDM_OPTIONS:
            ShowOptions();
            break;
        case resource_ids::IDM_BEST_TIMES:
            ShowBestTimes();
            break;
        case resource_ids::IDM_ABOUT:
            ShowAbout();
            break;
        case resource_ids::IDM_STATISTICS:
            ShowStatistics();
            break;
        case resource_ids::IDM_SKINS:
            ShowSkins();
            break;
        default:
            // An unknown command leaves handled untouched, so it can still be dealt with
            // elsewhere.
            return 0;
    }
    handled = true;
    return 0;
}

// --- Dialogs ----------------------------------------------------------------------------------

void MainWindow::ShowGameRules() {
    dialogs::HtmlDialog rules(resource_ids::IDS_GAME_RULES_TITLE,
                              dialogs::RulesMarkup(game_->Definition().rulesText));
    WithClockStopped([&] { return rules.RunModal(hwnd_); });
}

void MainWindow::ShowAbout() {
    dialogs::AboutDialog about;
    WithClockStopped([&] { return about.RunModal(hwnd_); });
}

void MainWindow::ShowBestTimes() {
    const records::GameRecords gameRecords = Records();
    dialogs::BestTimesDialog bestTimes(gameRecords.bestTimes);
    WithClockStopped([&] { return bestTimes.RunModal(hwnd_); });
}

void MainWindow::ShowStatistics() {
    const records::GameRecords gameRecords = Records();
    const records::GameStatistics statistics = gameRecords.statistics.Read();
    dialogs::StatisticsDialog dialog(statistics.PlayedAndWon(), statistics.totalSeconds,
                                     gameRecords.statistics);
    WithClockStopped([&] { return dialog.RunModal(hwnd_); });
}

void MainWindow::ShowOptions() {
    // The dialog edits prefs_ directly and calls back through the OptionsHost methods below, so
    // the game type may already have changed when it returns.
    WithClockStopped([&] {
        TakeSkinIntoPreferences();
        dialogs::OptionsDialog options(prefs_, *this);
        return options.RunModal(hwnd_);
    });
    // ended_ is tested as well, because a failed switch of game inside the dialog can end the
    // program.
    if (!prefs_.refreshNeeded || ended_) {
        return;
    }
    prefs_.refreshNeeded = false;
    if (prefs_.KeyboardPlay()) {
        field_->ClearSelection();
    }
    // The check comes last, once the refresh flag is down and the field has been redrawn, because
    // it may open dialogs over the field.
    field_->CollapseExpandedPile();
    field_->Redraw();
    SendMessageW(UM_CHECKGAMEEND);
}

void MainWindow::ShowSkins() {
    WithClockStopped([&] {
        // The chooser works on the preferences: give it the skin in use.
        TakeSkinIntoPreferences();
        dialogs::SkinsDialog skins(prefs_);
        const int result = skins.RunModal(hwnd_);
        // Without a new choice skin_ stays as it is, and the next TakeSkinIntoPreferences
        // overwrites whatever the chooser left in prefs_.
        if (dialogs::TakeSkinChoice(prefs_)) {
            skin_ = SkinChoice{prefs_.skinFolder, prefs_.skinFilename, prefs_.skinUniqueID};
            field_->LoadCardImages();
            field_->Redraw();
        }
        return result;
    });
}

// --- OptionsHost ------------------------------------------------------------------------------

void MainWindow::SwitchGameType(std::uint32_t oldType, std::uint32_t newType) {
    // The definition in the game is still the old one: its game is saved under its own name.
    if (game_->HasRunTimePart()) {
        SaveGame();
    }
    prefs_.gameType = newType;
    // LoadGameDefinition works from prefs_.gameType, so the type has to be set before each
    // attempt.
    if (!LoadGameDefinition()) {
        // The new definition was refused: go back to the game that was being played.
        prefs_.gameType = oldType;
        if (!LoadGameDefinition()) {
            FatalEnd();
            return;
        }
    }
    // Moves undone in the old game do not apply to the new one. After a fallback the same path
    // runs, and RestoreState reads back the game saved at the top.
    redo_.clear();
    std::uint32_t elapsed = 0;
    if (game_->RestoreState(store_, basePath_, elapsed)) {
        hintCursor_ = 0;
        clock_.Restart(elapsed);
        ReloadField();
        restoreUnconfirmed_ = true;
        NotePosition(false);
    } else {
        NewGame(0, false);
    }
    // ReloadField or NewGame has cleared the lines; the next tick with the clock running builds
    // them.
    if (prefs_.KeyboardPlay()) {
        navigatorRefreshPending_ = true;
    }
}

void MainWindow::SwitchMenuForm(bool softkey) {
    menuBar_.SetSoftkeyForm(softkey);
}

void MainWindow::ApplyPlayOptions() {
    field_->ApplyPlaySettings();
}

void MainWindow::SavePreferences() {
    TakeSkinIntoPreferences();
    prefsStore_->SaveWhileRunning(prefs_);
}

CardImageSet* MainWindow::CardImages() {
    return field_ ? field_->CardImages() : nullptr;
}

SIZE MainWindow::LargeCardSize() {
    return SIZE{cardMetrics_.largeCardWidth, cardMetrics_.largeCardHeight};
}

// --- Clock and window -------------------------------------------------------------------------

void MainWindow::OnTimer(UINT_PTR /*id*/, bool& handled) {
    handled = true;
    if (ended_ || !field_) {
        return;
    }
    if (restoreUnconfirmed_) {
        // The restored game has been laid out and shown without harm: clear its guard, so that
        // an end before the first move does not throw it away.
        restoreUnconfirmed_ = false;
        SaveGame();
    }
    // Everything below waits while the clock is suspended: verdicts, the navigator rebuild and the
    // tick itself.
    if (clock_.IsSuspended()) {
        return;
    }
    // Not under a drag: the verdict may bring up the lost-deal warning.
    if (std::optional<BackgroundSolver::Finished> finished =
            field_->IsDragging() ? std::nullopt : solver_.TakeResult()) {
        // During a drag TakeResult is not called, so the answer stays in the solver and is
        // collected by a later tick.
        TakeVerdict(*finished);
        // Both conditions are tested again because they may have changed while the verdict was
        // being handled.
        if (ended_ || clock_.IsSuspended()) {
            return;
        }
    }
    if (navigatorRefreshPending_) {
        navigatorRefreshPending_ = false;
        RebuildNavigator();
    }
    const records::GameClock::TickResult tick = clock_.Tick(
        records::WallClockSeconds(), records::ClockSettings(prefs_), field_->IsDragging());
    if (tick.redraw) {
        field_->Redraw();
    }
    // Sent last: the check can open dialogs or deal a new game, and nothing in this handler
    // depends on the old position afterwards.
    if (tick.checkGameEnd) {
        SendMessageW(UM_CHECKGAMEEND);
    }
}

void MainWindow::OnSize(UINT type, int width, int height, bool& handled) {
    CeMsgWnd::OnSize(type, width, height, handled);
    handled = true;
    clock_.Resume();
    // The field is a child window filling the client area and does not follow the size by itself.
    if (field_) {
        RECT client{};
        GetClientRect(&client);
        ::MoveWindow(field_->Hwnd(), 0, 0, client.right - client.left, client.bottom - client.top,
                     TRUE);
    }
}

void MainWindow::OnSettingChange(WORD /*flag*/, LPCWSTR /*section*/, bool& handled) {
    handled = true;
    SHHandleWMSettingChange(hwnd_, Current().wParam, Current().lParam, &activation_);
}

LRESULT MainWindow::OnMessage(UINT message, WPARAM wParam, LPARAM /*lParam*/, bool& handled) {
    switch (message) {
        case UM_CHECKGAMEEND:
            CheckGameEnd();
            break;
        case WM_ACTIVATE:
            shell::HideInputPanel();
            // A low word of 0 is WA_INACTIVE. Activation with a menu open does not resume the
            // clock; WM_EXITMENULOOP does that once inMenu_ is false.
            if (LOWORD(wParam) == 0) {
                clock_.Suspend();
            } else if (!inMenu_) {
                clock_.Resume();
            }
            break;
        case WM_ENTERMENULOOP:
            inMenu_ = true;
            clock_.Suspend();
            break;
        case WM_EXITMENULOOP:
            inMenu_ = false;
            clock_.Resume();
            break;
        default:
            break;
    }
    // Even the messages acted on above are reported as unhandled, so their default processing
    // still takes place.
    handled = false;
    return 0;
}

void MainWindow::SaveGame() {
    // After a fatal end, or before a deal exists, there is no state worth keeping, and the record
    // from an earlier save remains.
    if (!ended_ && game_ && game_->HasRunTimePart()) {
        // The record and its size go together: a kill between them would leave a record that
        // no longer matches its size.
        ce::registry::ChangeGroup together;
        game_->SaveState(store_, basePath_, clock_.Elapsed());
    }
}

void MainWindow::CommitStartChanges() {
    if (!startChanges_) {
        return;
    }
    // The group is closed before a postponed solve starts. Later calls find startChanges_ empty
    // and return above, so callers need not know whether the start is over.
    startChanges_.reset();
    if (std::exchange(solveAfterStart_, false)) {
        StartSolve();
    }
}

void MainWindow::SaveAll() {
    ce::registry::ChangeGroup together;  // the closing save: one sync
    // The skin in use is copied back first, or a skin only looked at in the chooser could be
    // saved.
    TakeSkinIntoPreferences();
    prefsStore_->Save(prefs_);
    SaveGame();
}

void MainWindow::OnClose(bool& handled) {
    handled = true;
    if (!ended_) {
        SaveAll();
    }
    // Saving comes before this, since destroying the window runs OnDestroy, which stops the solver
    // and the timer and posts the quit message.
    DestroyWindow();
}

void MainWindow::OnDestroy(bool& handled) {
    // Waits until the worker has let go of its game. The destructor calls Cancel again, which
    // returns at once when nothing is running.
    solver_.Cancel();
    KillTimer(kClockTimer);
    dialogs::FramedDialog::SetMainWindow(nullptr);
    if (!ended_) {  // a fatal end has posted the quit already; a second one would outlive us
        PostQuitMessage(0);
    }
    CeMsgWnd::OnDestroy(handled);
}

}  // namespace app
