// The commands that play for the player on the headless device: Redo, and the deal chosen by
// its number.
#include <filesystem>

#include "ce/controls.h"
#include "ce/dialog.h"
#include "device/headless.h"
#include "field/game_field.h"
#include "program_driver.h"
#include "records/game_statistics.h"
#include "resources/ids.h"

namespace app::testing {
namespace {

namespace headless = ce::headless;

// Decimal digits are ASCII, so each char can be widened to a UTF-16 unit as it stands.
std::u16string Decimal(std::uint32_t number) {
    const std::string digits = std::to_string(number);
    return std::u16string(digits.begin(), digits.end());
}

class PlayCommandTest : public ProgramTest {
  protected:
    void SetUp() override {
        StartDevice();
        // Comes after StartDevice, which closes the registry database and begins a new device
        // folder. The redo test compares screen pixels, which a running timer could change.
        StorePreferences({{u"timedGame", {0}}, {u"showTimer", {0}}});
    }

    // A missing registry value gives default-constructed statistics.
    static records::GameStatistics Statistics() {
        const auto bytes =
            Value(std::u16string(records::testing::kBase) + u"\\statistics\\Fortalis", u"data");
        records::GameStatistics statistics;
        if (bytes) {
            records::GameStatistics::FromBytes(*bytes, statistics);
        }
        return statistics;
    }

    // Plays the first move of the deal in play that the automatic events follow up; new deals
    // until one has such a move. False when none was found.
    static bool PlayAMoveWithAutomaticEvents() {
        for (int deal = 0; deal < 50; ++deal) {
            // Numbers the possible moves of the present position until FindMove has no more.
            for (std::uint32_t n = 0;; ++n) {
                engine::FoundMove move;
                if (!Game().FindMove(n, false, move)) {
                    break;
                }
                const std::uint32_t before = Game().GameHistory().Count();
                if (!Main().PlayMove(move)) {
                    continue;
                }
                // If the history held 10 entries, a move alone makes 11 and is not enough; 12 or
                // more means that events recorded something too.
                if (Game().GameHistory().Count() > before + 1) {
                    return true;  // the move's own entry and what the events recorded
                }
                // Takes the move back so that the next n counts moves of the same position.
                Main().Undo();
            }
            Command(resource_ids::IDM_NEW_GAME);
        }
        return false;
    }
};

TEST_F(PlayCommandTest, RedoReplaysTheUndoneStepWithItsAutomaticEvents) {
    std::vector<std::uint8_t> afterMove;
    std::vector<std::uint32_t> screenAfterMove;
    std::vector<std::uint8_t> undone;
    std::vector<std::uint8_t> redone;
    std::vector<std::uint32_t> screenRedone;
    std::u16string noRedo;
    std::u16string noRedoAfterAMove;
    // Keys and posted messages take effect after the step that issued them, so each result is read
    // in the following step.
    Run({[&] {
             // A failed assertion leaves just this lambda and the later steps still run; the check
             // for an empty afterMove below ends the test in that case.
             ASSERT_TRUE(PlayAMoveWithAutomaticEvents());
             afterMove = GameRecord();
             screenAfterMove = headless::Screen().pixels;
             Command(resource_ids::IDM_UNDO);
             undone = GameRecord();
             headless::KeyDown(VK_CONTROL);
             headless::Key('Y');
             headless::KeyUp(VK_CONTROL);
         },
         [&] {
             redone = GameRecord();
             screenRedone = headless::Screen().pixels;
             // Posted rather than sent through Command: the message box is modal, and this step
             // has to end so that the next can read its caption and close it.
             PostMessageW(Main().Hwnd(), WM_COMMAND, resource_ids::IDM_REDO, 0);  // nothing left
         },
         [&] {
             noRedo = BoxCaption();
             headless::Key(VK_RETURN);
         },
         [&] {
             // Undone, then another move: the undone step can no longer be redone.
             Command(resource_ids::IDM_UNDO);
             engine::FoundMove other;
             std::uint32_t n = 0;
             // Stops at the first move the window accepts, which may be the one just undone: it
             // still counts as a new move.
             while (Game().FindMove(n++, false, other) && !Main().PlayMove(other)) {
             }
             PostMessageW(Main().Hwnd(), WM_COMMAND, resource_ids::IDM_REDO, 0);
         },
         [&] {
             noRedoAfterAMove = BoxCaption();
             headless::Key(VK_RETURN);
         }});
    ASSERT_FALSE(afterMove.empty());
    // Without this, an undo that did nothing would let the redo comparison pass.
    EXPECT_NE(undone, afterMove);
    EXPECT_EQ(redone, afterMove) << "the engine's state as after the original move";
    EXPECT_TRUE(screenRedone == screenAfterMove) << "the field's picture as after the move";
    EXPECT_EQ(noRedo, u"No Redo");
    EXPECT_EQ(noRedoAfterAMove, u"No Redo");
}

TEST_F(PlayCommandTest, TheGameNumberDialogRefusesWhatIsNoDealNumber) {
    std::uint32_t before = 0;
    std::u16string title;
    std::u16string text;
    std::vector<std::u16string> keptTitles;
    std::vector<std::u16string> keptTexts;
    int beeps = 0;
    std::uint32_t after = 0;
    std::uint32_t afterCancel = 0;
    // 4294967296 is 2^32 and would wrap to 0 in 32 bits, which is refused anyway; 99999999999
    // would wrap to 1215752191, which looks like a real number, so it also exposes an unnoticed
    // overflow.
    const std::u16string bad[] = {u"", u"0", u"12a", u"4294967296", u"99999999999"};
    std::vector<Step> steps{
        [&] {
            before = Main().Prefs().curGameNumber;
            PostMessageW(Main().Hwnd(), WM_COMMAND, resource_ids::IDM_GAME_NUMBER, 0);
        },
        [&] {
            title = FrameTitle();
            text = WindowText(FindControl(TheFrame(), resource_ids::IDC_GAME_NUMBER_TEXT));
            headless::SavePng(std::filesystem::path(PATIORA_SCREENSHOT_DIR) /
                              "dialog-game-number-qvga.png");
            // The count so far, kept as the baseline; the step after the bad inputs turns it into
            // a difference.
            beeps = headless::Beeps();
        }};
    for (const std::u16string& typed : bad) {
        // The reference captured is to an element of bad, which outlives Run.
        steps.push_back([&typed] {
            SetWindowTextW(FindControl(TheFrame(), resource_ids::IDC_GAME_NUMBER_EDIT),
                           typed.c_str());
            FrameCommand(IDOK);
        });
        // A step of its own, since FrameCommand merely posts IDOK. If the dialog had closed,
        // FrameTitle would give an empty string and the title check would fail.
        steps.push_back([&] {
            keptTitles.push_back(FrameTitle());
            keptTexts.push_back(
                WindowText(FindControl(TheFrame(), resource_ids::IDC_GAME_NUMBER_EDIT)));
        });
    }
    steps.push_back([&] {
        // Taken before the valid number is entered, so it covers the five refused inputs alone.
        beeps = headless::Beeps() - beeps;
        SetWindowTextW(FindControl(TheFrame(), resource_ids::IDC_GAME_NUMBER_EDIT), u"123456");
        FrameCommand(IDOK);
    });
    steps.push_back([&] {
        after = Main().Prefs().curGameNumber;
        PostMessageW(Main().Hwnd(), WM_COMMAND, resource_ids::IDM_GAME_NUMBER, 0);
    });
    // Types an acceptable number before cancelling, so that an unchanged deal is due to Cancel and
    // not to a refusal.
    steps.push_back([] {
        SetWindowTextW(FindControl(TheFrame(), resource_ids::IDC_GAME_NUMBER_EDIT), u"777");
        FrameCommand(IDCANCEL);
    });
    steps.push_back([&] { afterCancel = Main().Prefs().curGameNumber; });
    Run(steps);

    EXPECT_EQ(title, u"Game Number");
    EXPECT_NE(text.find(u"You are playing deal " + Decimal(before) + u"."), std::u16string::npos)
        << std::string(text.begin(), text.end());
    for (std::size_t i = 0; i < std::size(bad); ++i) {
        EXPECT_EQ(keptTitles[i], u"Game Number") << i;
        EXPECT_EQ(keptTexts[i], bad[i]) << "the edit is kept";
    }
    // One beep for each refused input.
    EXPECT_EQ(beeps, static_cast<int>(std::size(bad)));
    EXPECT_EQ(after, 123456u);
    EXPECT_EQ(afterCancel, 123456u) << "Cancel deals nothing";
    // The step to deal 123456 abandons one deal; a refused or cancelled number that dealt after
    // all would add to the count.
    EXPECT_EQ(Statistics().played, 1) << "the abandoned deal was recorded, as New Game does";
}

}  // namespace
}  // namespace app::testing
