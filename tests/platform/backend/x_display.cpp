/*
 * Talks to the X server over a connection of its own, so it can inspect and prod windows that
 * belong to another client. A window is looked up by title or made here, and its id is then passed
 * to the calls that read its size, pixels or icon or send it focus, properties and events. The
 * connection lives from constructor to destructor, and Open has to be checked first because the
 * other calls hand the pointer to Xlib as it is. Calls that only send end with a flush, since Xlib
 * would otherwise hold the requests in its buffer.
 */
#include "x_display.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace ce::testing {
namespace {

Display* D(void* d) {
    return static_cast<Display*>(d);
}

// Searches depth first: a window's own title is compared before its children are visited, and the
// first match ends the search at each level. 0 means that no window in the tree has the name.
Window FindByName(Display* d, Window w, const std::string& name) {
    char* title = nullptr;
    if (XFetchName(d, w, &title) && title) {
        const bool match = name == title;
        XFree(title);
        if (match) {
            return w;
        }
    }
    Window root, parent, *children = nullptr;
    unsigned count = 0;
    Window found = 0;
    if (XQueryTree(d, w, &root, &parent, &children, &count)) {
        for (unsigned i = 0; i < count && !found; ++i) {
            found = FindByName(d, children[i], name);
        }
        XFree(children);
    }
    return found;
}

}  // namespace

XDisplay::XDisplay(const std::string& name) : display_(XOpenDisplay(name.c_str())) {}

XDisplay::~XDisplay() {
    if (display_) {
        XCloseDisplay(D(display_));
    }
}

unsigned long XDisplay::FindWindow(const std::string& title) {
    return FindByName(D(display_), DefaultRootWindow(D(display_)), title);
}

bool XDisplay::Size(unsigned long window, int& width, int& height) {
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(D(display_), window, &attributes)) {
        return false;
    }
    width = attributes.width;
    height = attributes.height;
    return true;
}

unsigned long XDisplay::Pixel(unsigned long window, int x, int y) {
    XImage* image = XGetImage(D(display_), window, x, y, 1, 1, AllPlanes, ZPixmap);
    if (!image) {
        // This value has bits above the low 24, so it can never equal a real result, which is
        // masked to 0xFFFFFF.
        return 0xDEADBEEF;
    }
    const unsigned long pixel = XGetPixel(image, 0, 0) & 0xFFFFFF;
    XDestroyImage(image);
    return pixel;
}

void XDisplay::AskToClose(unsigned long window) {
    XEvent close{};
    close.xclient.type = ClientMessage;
    close.xclient.window = window;
    close.xclient.message_type = XInternAtom(D(display_), "WM_PROTOCOLS", False);
    close.xclient.format = 32;
    close.xclient.data.l[0] =
        static_cast<long>(XInternAtom(D(display_), "WM_DELETE_WINDOW", False));
    close.xclient.data.l[1] = CurrentTime;
    // With an empty event mask the server delivers the event to the client that created the
    // window, whatever events that client selected.
    XSendEvent(D(display_), window, False, NoEventMask, &close);
    XFlush(D(display_));
}

unsigned long XDisplay::MakeWindow() {
    Display* d = D(display_);
    const Window w =
        XCreateSimpleWindow(d, DefaultRootWindow(d), 900, 700, 20, 20, 0, 0, WhitePixel(d, 0));
    // Selected before mapping; otherwise the MapNotify awaited below would not be reported and the
    // loop would block for good.
    XSelectInput(d, w, StructureNotifyMask);
    XMapWindow(d, w);
    for (XEvent e; XWindowEvent(d, w, StructureNotifyMask, &e), e.type != MapNotify;) {
    }
    return w;
}

void XDisplay::Focus(unsigned long window) {
    XSetInputFocus(D(display_), window, RevertToParent, CurrentTime);
    XFlush(D(display_));
}

void XDisplay::SetHidden(unsigned long window, bool hidden) {
    Display* d = D(display_);
    const Atom state = XInternAtom(d, "_NET_WM_STATE", False);
    const Atom hiddenState = XInternAtom(d, "_NET_WM_STATE_HIDDEN", False);
    // The property is replaced whole: one atom when hidden, an empty list when not, so other
    // states stored in it go too.
    XChangeProperty(d, window, state, XA_ATOM, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(&hiddenState), hidden ? 1 : 0);
    XFlush(d);
}

void XDisplay::FocusAndClick(unsigned long window, int x, int y) {
    Display* d = D(display_);
    XSetInputFocus(d, window, RevertToParent, CurrentTime);
    for (int type : {ButtonPress, ButtonRelease}) {
        XEvent click{};
        click.xbutton.type = type;
        click.xbutton.window = window;
        click.xbutton.root = DefaultRootWindow(d);
        click.xbutton.x = x;
        click.xbutton.y = y;
        click.xbutton.button = Button1;
        // The state field holds the buttons down just before the event: none at the press, the
        // first button at the release.
        click.xbutton.state = type == ButtonRelease ? Button1Mask : 0;
        click.xbutton.same_screen = True;
        XSendEvent(d, window, False, type == ButtonPress ? ButtonPressMask : ButtonReleaseMask,
                   &click);
    }
    XFlush(d);
}

bool XDisplay::Icon(unsigned long window, int& width, int& height, unsigned long& middle) {
    Display* d = D(display_);
    Atom type;
    int format;
    unsigned long count, after;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(d, window, XInternAtom(d, "_NET_WM_ICON", False), 0, 1 << 20, False,
                           XA_CARDINAL, &type, &format, &count, &after, &data) != Success ||
        !data) {
        return false;
    }
    // 32-bit properties come as longs: width, height, then the pixels row by row.
    const auto* values = reinterpret_cast<const unsigned long*>(data);
    // The count is tested for the two size values before they are read, then for all the pixels
    // they promise.
    const bool ok = format == 32 && count >= 2 && count >= 2 + values[0] * values[1];
    if (ok) {
        width = static_cast<int>(values[0]);
        height = static_cast<int>(values[1]);
        // Row height/2, column width/2, after the two size values: for a 16 by 16 icon that is
        // index 2 + 8 * 16 + 8 = 138. The mask drops the upper half where a long has 64 bits.
        middle = values[2 + (values[1] / 2) * values[0] + values[0] / 2] & 0xFFFFFFFFul;
    }
    XFree(data);
    return ok;
}

}  // namespace ce::testing
