#include "x_display.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace ce::testing {
namespace {

Display* D(void* d) {
    return static_cast<Display*>(d);
}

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
    XSendEvent(D(display_), window, False, NoEventMask, &close);
    XFlush(D(display_));
}

}  // namespace ce::testing
