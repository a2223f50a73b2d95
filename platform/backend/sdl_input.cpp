// The desktop's mouse and keyboard as the device's stylus and keys: the left button is the
// stylus, keys map to the device's virtual keys and typed text arrives as characters.
#include "backend/sdl_input.h"

#include "backend/sdl_screen.h"

#include "ce/window.h"
#include "core/backend.h"
#include "core/utf8.h"

namespace ce::backend {
namespace {

// Maps letters and digits by offset and the rest by table: SDLK_c is two past SDLK_a and gives 'A'
// + 2, which is 'C'. The result is 0 for a key without a mapping, and Handle then pushes nothing.
WORD VirtualKey(SDL_Keycode key) {
    if (key >= SDLK_a && key <= SDLK_z) {
        return static_cast<WORD>('A' + (key - SDLK_a));
    }
    if (key >= SDLK_0 && key <= SDLK_9) {
        return static_cast<WORD>('0' + (key - SDLK_0));
    }
    // SDL numbers the keypad 1 to 9 and puts 0 after the 9, so the keypad zero cannot join this
    // range and has its own case below.
    if (key >= SDLK_KP_1 && key <= SDLK_KP_9) {
        return static_cast<WORD>('1' + (key - SDLK_KP_1));
    }
    switch (key) {
        case SDLK_KP_0:
            return '0';
        case SDLK_LEFT:
            return VK_LEFT;
        case SDLK_RIGHT:
            return VK_RIGHT;
        case SDLK_UP:
            return VK_UP;
        case SDLK_DOWN:
            return VK_DOWN;
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            return VK_RETURN;
        case SDLK_ESCAPE:
            return VK_ESCAPE;
        case SDLK_TAB:
            return VK_TAB;
        case SDLK_BACKSPACE:
            return VK_BACK;
        case SDLK_DELETE:
            return VK_DELETE;
        case SDLK_HOME:
            return VK_HOME;
        case SDLK_END:
            return VK_END;
        case SDLK_PAGEUP:
            return VK_PRIOR;
        case SDLK_PAGEDOWN:
            return VK_NEXT;
        case SDLK_SPACE:
            return VK_SPACE;
        case SDLK_LCTRL:
        case SDLK_RCTRL:
            return VK_CONTROL;
        case SDLK_LSHIFT:
        case SDLK_RSHIFT:
            return VK_SHIFT;
        case SDLK_F1:
            return VK_F1;  // the left softkey
        case SDLK_F2:
            return VK_F2;  // the right softkey
        default:
            return 0;
    }
}

// Characters that come with a key rather than as text: controls, and Ctrl with a letter.
char16_t ControlCharacter(WORD vk, Uint16 modifiers) {
    // Ctrl+C has vk 'C' and gives 'C' - 'A' + 1 = 3.
    if ((modifiers & KMOD_CTRL) && vk >= 'A' && vk <= 'Z') {
        return static_cast<char16_t>(vk - 'A' + 1);
    }
    // SDL sends no text event for these keys, so the key press itself has to carry their
    // character.
    switch (vk) {
        case VK_RETURN:
            return u'\r';
        case VK_BACK:
            return 8;
        case VK_TAB:
            return u'\t';
        case VK_ESCAPE:
            return 27;
        default:
            return 0;
    }
}

void Push(core::InputEvent::Kind kind, int x = 0, int y = 0, WORD key = 0, char16_t text = 0) {
    core::InputEvent e;
    e.kind = kind;
    e.x = x;
    e.y = y;
    e.key = key;
    e.text = text;
    core::PushInput(e);
}

}  // namespace

// A window event not handled here must return false: the backend then checks it for a close
// request.
bool SdlInput::HandleWindowEvent(const SDL_WindowEvent& e) {
    using Kind = core::InputEvent::Kind;
    switch (e.event) {
        case SDL_WINDOWEVENT_FOCUS_LOST:
        case SDL_WINDOWEVENT_MINIMIZED:
            Push(Kind::HostDeactivated);
            return true;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            Push(Kind::HostActivated);
            return true;
        case SDL_WINDOWEVENT_RESTORED:
            // Restored without the focus, the window is still in the background.
            if (SDL_GetWindowFlags(SDL_GetWindowFromID(e.windowID)) & SDL_WINDOW_INPUT_FOCUS) {
                Push(Kind::HostActivated);
            }
            return true;
        default:
            return false;
    }
}

// Runs after SdlScreen::Handle has declined the event, so zoom keys and the text they would type
// do not get here. True means consumed, even when nothing was pushed, as for the right mouse
// button.
bool SdlInput::Handle(const SDL_Event& e, const SdlScreen& screen) {
    using Kind = core::InputEvent::Kind;
    switch (e.type) {
        case SDL_MOUSEBUTTONDOWN:
            if (e.button.button == SDL_BUTTON_LEFT) {
                // Set on the press and cleared on the release, this flag lets moves through only
                // during a drag.
                stylusDown_ = true;
                const POINT at = screen.ToDevice(e.button.x, e.button.y);
                Push(Kind::StylusDown, at.x, at.y);
            }
            return true;
        case SDL_MOUSEBUTTONUP:
            // A release counts only after a press seen here, so each StylusUp has its StylusDown.
            if (e.button.button == SDL_BUTTON_LEFT && stylusDown_) {
                stylusDown_ = false;
                const POINT at = screen.ToDevice(e.button.x, e.button.y);
                Push(Kind::StylusUp, at.x, at.y);
            }
            return true;
        case SDL_MOUSEMOTION:
            // A stylus only moves while it touches the screen.
            if (stylusDown_) {
                // ToDevice does not clamp, so a drag beyond the picture gives negative positions
                // or ones past the screen's size.
                const POINT at = screen.ToDevice(e.motion.x, e.motion.y);
                Push(Kind::StylusMove, at.x, at.y);
            }
            return true;
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            const WORD vk = VirtualKey(e.key.keysym.sym);
            if (!vk) {
                return true;
            }
            if (e.type == SDL_KEYDOWN) {
                // Enter pushes VK_RETURN together with '\r'. A plain letter pushes its key with
                // text 0, and its character follows in a text event. A held key repeats as further
                // KeyDown events, with no KeyUp between them.
                Push(Kind::KeyDown, 0, 0, vk, ControlCharacter(vk, e.key.keysym.mod));
            } else {
                Push(Kind::KeyUp, 0, 0, vk);
            }
            return true;
        }
        case SDL_WINDOWEVENT:
            return HandleWindowEvent(e.window);
        case SDL_TEXTINPUT:
            // One text event can hold several characters; each is pushed on its own, with key 0.
            for (char16_t c : core::FromUtf8(e.text.text)) {
                Push(Kind::Char, 0, 0, 0, c);
            }
            return true;
        default:
            return false;
    }
}

}  // namespace ce::backend
