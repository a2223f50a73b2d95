/*
 * Walks through a list of user interface scenes, one after another, in a single window. Main turns
 * the command line into the list, creates the window and posts kShowScene; ShowScene then puts up
 * the menu bar and whatever the scene opens. Modal scenes move on when their call returns, menu
 * bar scenes when a key is pressed, and both go through Next, which posts kShowScene again or
 * destroys the window after the last scene. The Gallery object carries the position, the window
 * and the current bar between messages.
 */
#include "gallery_window.h"

#include <array>
#include <cstdio>
#include <string>
#include <vector>

#include "gallery_ids.h"
#include "options_dialog.h"
#include "rules_page.h"
#include "scenes.h"
#include "screen.h"

namespace gallery {
namespace {

constexpr const char16_t* kClassName = u"PatioraGallery";
// Posted rather than called, so one scene's handler returns before the next scene begins and modal
// calls do not nest.
constexpr UINT kShowScene = WM_APP + 1;
constexpr COLORREF kFelt = RGB(0, 128, 0);

// Must outlive its window, which keeps a plain pointer to it in its user data until WM_DESTROY.
class Gallery {
  public:
    explicit Gallery(std::vector<Scene> scenes) : scenes_(std::move(scenes)) {
        custom_.fill(RGB(255, 255, 255));
    }

    static LRESULT CALLBACK Proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

  private:
    LRESULT Handle(UINT message, WPARAM wParam, LPARAM lParam);
    void ShowScene();
    void Next();
    void SetBar(int barId);
    void Paint();
    bool WaitsForKey() const {
        // The bounds check comes first because Next moves current_ past the end before it destroys
        // the window, and messages may still arrive then.
        return current_ < scenes_.size() && (scenes_[current_] == Scene::kIconMenuBar ||
                                             scenes_[current_] == Scene::kSoftkeyMenuBar);
    }

    // Set in WM_CREATE and cleared in WM_DESTROY, so null also tells ShowScene that the window has
    // gone.
    HWND window_ = nullptr;
    // The menu bar of the present scene, or null when there is none or its creation failed.
    HWND bar_ = nullptr;
    std::vector<Scene> scenes_;
    std::size_t current_ = 0;
    // The colour dialog requires an array of 16 custom colours; as a member it lasts from one
    // chooser scene to the next.
    std::array<COLORREF, 16> custom_{};
};

LRESULT CALLBACK Gallery::Proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    // The pointer given to CreateWindowExW arrives here. Messages sent before WM_CREATE find no
    // user data and get the default handling below.
    if (message == WM_CREATE) {
        auto* gallery =
            static_cast<Gallery*>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams);
        gallery->window_ = window;
        SetWindowLongW(window, GWL_USERDATA, reinterpret_cast<LONG_PTR>(gallery));
    }
    auto* gallery = reinterpret_cast<Gallery*>(GetWindowLongW(window, GWL_USERDATA));
    return gallery ? gallery->Handle(message, wParam, lParam)
                   : DefWindowProcW(window, message, wParam, lParam);
}

LRESULT Gallery::Handle(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case kShowScene:
            ShowScene();
            return 0;
        case WM_KEYDOWN:
            if (WaitsForKey() &&
                (wParam == VK_RETURN || wParam == VK_SPACE || wParam == VK_RIGHT)) {
                Next();
                return 0;
            }
            break;
        case WM_PAINT:
            Paint();
            return 0;
        case WM_DESTROY:
            // Messages after this one, such as WM_NCDESTROY, find no object and go to
            // DefWindowProcW.
            SetWindowLongW(window_, GWL_USERDATA, 0);
            window_ = nullptr;
            PostQuitMessage(0);
            return 0;
        default:
            break;
    }
    return DefWindowProcW(window_, message, wParam, lParam);
}

void Gallery::ShowScene() {
    switch (scenes_[current_]) {
        case Scene::kFullScreenDialog:
            SetBar(kSoftkeyBar);
            ShowOptionsDialog(window_);
            break;
        case Scene::kIconMenuBar:
            // Returns without Next, since this scene lasts until Enter, Space or Right arrives in
            // Handle.
            SetBar(kIconBar);
            return;
        case Scene::kSoftkeyMenuBar:
            SetBar(kSoftkeyBar);
            return;
        case Scene::kMessageBox:
            SetBar(kSoftkeyBar);
            // The answer is not used; Yes and No both lead to the next scene.
            MessageBoxW(window_, u"The last game was not finished.\nDo you want to go on with it?",
                        u"Fortalis", MB_YESNO | MB_ICONWARNING);
            break;
        case Scene::kColourChooser: {
            SetBar(kSoftkeyBar);
            CHOOSECOLORW choice{};
            choice.lStructSize = sizeof choice;
            choice.hwndOwner = window_;
            // CC_RGBINIT makes this the colour selected at the start. The colour picked in the
            // dialog is not read.
            choice.rgbResult = kFelt;
            choice.lpCustColors = custom_.data();
            choice.Flags = CC_RGBINIT | CC_PREVENTFULLOPEN | CC_ANYCOLOR;
            ChooseColorW(&choice);
            break;
        }
        case Scene::kMarkupPage:
            SetBar(kSoftkeyBar);
            ShowRulesPage(window_);
            break;
    }
    // A modal scene is over once its call returns; the window may have been closed meanwhile.
    if (window_) {
        Next();
    }
}

// With two scenes, the first call raises current_ to 1 and posts the second scene; the next call
// raises it to 2 and destroys the window, which ends the program through WM_DESTROY.
void Gallery::Next() {
    ++current_;
    if (current_ >= scenes_.size()) {
        DestroyWindow(window_);
        return;
    }
    PostMessageW(window_, kShowScene, 0, 0);
}

// The old bar is destroyed before the new one is made, and bar_ is cleared so that a failed
// creation leaves no stale handle.
void Gallery::SetBar(int barId) {
    if (bar_) {
        DestroyWindow(bar_);
        bar_ = nullptr;
    }
    SHMENUBARINFO info{};
    info.cbSize = sizeof info;
    info.hwndParent = window_;
    info.nToolBarId = static_cast<UINT>(barId);
    info.hInstRes = GetModuleHandleW(nullptr);
    if (barId == kIconBar) {
        // The icon bar alone needs pictures, in the strip that fits the screen's scale; for the
        // other bars the zeroed fields mean no images.
        info.nBmpId = Scale(1) >= 2 ? kMenuStripVga : kMenuStripQvga;
        info.cBmpImages = kMenuStripImages;
    }
    if (SHCreateMenuBar(&info)) {
        bar_ = info.hwndMB;
    }
    // The focus returns to the main window, or the key that moves the scenes on might not reach
    // it.
    SetFocus(window_);
    // The hint at the top depends on the scene, so the whole window is painted anew.
    InvalidateRect(window_, nullptr, TRUE);
}

// The table, with a line at the top saying how to move on where a key does it (popups of the
// menu bar open at the bottom).
void Gallery::Paint() {
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(window_, &paint);
    RECT client{};
    GetClientRect(window_, &client);
    HBRUSH felt = CreateSolidBrush(kFelt);
    // The window class has no background brush, so the felt has to cover the whole client area
    // here.
    FillRect(dc, &client, felt);
    DeleteObject(felt);
    if (WaitsForKey()) {
        LOGFONTW lf{};
        lf.lfHeight = -Scale(11);
        const char16_t face[] = u"Tahoma";
        for (int i = 0; face[i]; ++i) {
            lf.lfFaceName[i] = face[i];
        }
        HFONT font = CreateFontIndirectW(&lf);
        HGDIOBJ previous = SelectObject(dc, font);
        SetBkMode(dc, TRANSPARENT);
        SetTextColor(dc, RGB(255, 255, 255));
        RECT line{Scale(6), Scale(4), client.right - Scale(6), Scale(24)};
        DrawTextW(dc, u"Enter: next scene", -1, &line,
                  DT_LEFT | DT_TOP | DT_SINGLELINE | DT_NOPREFIX);
        // The font is deselected before it is deleted, and both happen while the DC is still
        // valid, before EndPaint.
        SelectObject(dc, previous);
        DeleteObject(font);
    }
    EndPaint(window_, &paint);
}

}  // namespace

int WINAPI Main(HINSTANCE instance, HINSTANCE, LPWSTR commandLine, int show) {
    // A null command line counts as an empty one. An unknown scene is refused before any class or
    // window exists.
    const std::optional<std::vector<Scene>> scenes =
        ScenesOf(commandLine ? std::u16string_view(commandLine) : std::u16string_view());
    if (!scenes) {
        std::string names;
        for (Scene scene : AllScenes()) {
            const std::u16string_view name = SceneName(scene);
            // Narrows each UTF-16 unit to one char, which keeps ASCII names intact.
            names += (names.empty() ? "" : ", ") + std::string(name.begin(), name.end());
        }
        std::fprintf(stderr, "patiora-gallery: no such scene (the scenes: %s)\n", names.c_str());
        return 2;
    }
    // Comes before the first window, so the shell's extra controls are registered when a dialog
    // needs them.
    SHInitExtraControls();
    WNDCLASSW windowClass{};
    windowClass.lpfnWndProc = Gallery::Proc;
    windowClass.hInstance = instance;
    windowClass.lpszClassName = kClassName;
    if (!RegisterClassW(&windowClass)) {
        return 1;
    }
    Gallery gallery(*scenes);
    RECT work{};
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
    const int barHeight = Scale(26);
    // Leaves the bottom of the work area to the menu bar: with a work area from 26 to 320 and a
    // bar of 26, the window is 320 - 26 - 26 = 268 high. The last argument hands the gallery to
    // Proc.
    HWND window = CreateWindowExW(0, kClassName, u"Fortalis", WS_VISIBLE, work.left, work.top,
                                  work.right - work.left, work.bottom - work.top - barHeight,
                                  nullptr, nullptr, instance, &gallery);
    if (!window) {
        UnregisterClassW(kClassName, instance);
        return 1;
    }
    ShowWindow(window, show);
    UpdateWindow(window);
    // The first scene starts inside the loop, after UpdateWindow has had the empty table painted.
    PostMessageW(window, kShowScene, 0, 0);
    MSG message;
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    // The class can go now, because the loop normally ends after the window's destruction.
    UnregisterClassW(kClassName, instance);
    return static_cast<int>(message.wParam);
}

}  // namespace gallery
