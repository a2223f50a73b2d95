/*
 * Starts Xvfb as a child process and talks to it over Xlib, so that tests can find windows, read
 * their pixels and send them events. XServer starts the child, reads the display number from it
 * and only then opens an XDisplay on that number. The window searches walk the tree from the root
 * with a test for title or class. Requests that change something end with a flush or wait for an
 * answer, because Xlib otherwise keeps them in its buffer.
 */
#include "x_server.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <thread>

// Last: their macros are meant for this file only.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace test_support {
namespace {

// The header holds the connection as void* so that it needs no X headers; the cast back is made
// here alone.
Display* D(void* d) {
    return static_cast<Display*>(d);
}

bool TitleIs(Display* d, Window w, const std::string& name) {
    char* title = nullptr;
    bool match = false;
    if (XFetchName(d, w, &title) && title) {
        match = name == title;
        XFree(title);
    }
    return match;
}

// XGetClassHint allocates both strings, so both are freed although only the instance name is
// compared.
bool ClassIs(Display* d, Window w, const std::string& name) {
    XClassHint hint{};
    bool match = false;
    if (XGetClassHint(d, w, &hint)) {
        match = hint.res_name && name == hint.res_name;
        XFree(hint.res_name);
        XFree(hint.res_class);
    }
    return match;
}

// The first window from `w` down for which `matches` holds, or 0.
Window FindBy(Display* d, Window w, bool (*matches)(Display*, Window, const std::string&),
              const std::string& name) {
    // The window itself is tested before its children, so an outer window wins over an inner one
    // with the same name.
    if (matches(d, w, name)) {
        return w;
    }
    Window root, parent, *children = nullptr;
    unsigned count = 0;
    Window found = 0;
    if (XQueryTree(d, w, &root, &parent, &children, &count)) {
        // The search goes depth first through the whole tree, not just the root's children: a
        // window manager may have put a client's window inside a frame of its own.
        for (unsigned i = 0; i < count && !found; ++i) {
            found = FindBy(d, children[i], matches, name);
        }
        XFree(children);
    }
    return found;
}

// A request the server refuses (a window that went away or is not shown at that moment) makes
// the call answer nothing; Xlib's own handler would end the test program there and leave its
// children running.
int IgnoreRefusedRequest(Display*, XErrorEvent*) {
    return 0;
}

}  // namespace

// The comma expression sets the error handler before the connection is opened, so it is in place
// for the first request. The handler belongs to the whole process, not to this connection. With
// the default patience of 10 seconds and a pause of 50 ms there are at most about 200 further
// tries.
XDisplay::XDisplay(const std::string& name, std::chrono::milliseconds patience)
    : display_((XSetErrorHandler(&IgnoreRefusedRequest), XOpenDisplay(name.c_str()))) {
    const auto deadline = std::chrono::steady_clock::now() + patience;
    while (!display_ && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        display_ = XOpenDisplay(name.c_str());
    }
}

XDisplay::~XDisplay() {
    if (display_) {
        XCloseDisplay(D(display_));
    }
}

unsigned long XDisplay::FindWindow(const std::string& title) {
    return FindBy(D(display_), DefaultRootWindow(D(display_)), TitleIs, title);
}

// On failure width and height keep their old values.
bool XDisplay::Size(unsigned long window, int& width, int& height) {
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(D(display_), window, &attributes)) {
        return false;
    }
    width = attributes.width;
    height = attributes.height;
    return true;
}

// Translates the window's own (0, 0) to root coordinates, which also holds when the window sits
// inside a frame.
bool XDisplay::Origin(unsigned long window, int& x, int& y) {
    Window child = 0;
    return XTranslateCoordinates(D(display_), window, DefaultRootWindow(D(display_)), 0, 0, &x, &y,
                                 &child) != 0;
}

unsigned long XDisplay::Pixel(unsigned long window, int x, int y) {
    XImage* image = XGetImage(D(display_), window, x, y, 1, 1, AllPlanes, ZPixmap);
    if (!image) {
        // No real pixel can equal this value, since the ones read below are masked to 24 bits.
        return 0xDEADBEEF;
    }
    const unsigned long pixel = XGetPixel(image, 0, 0) & 0xFFFFFF;
    XDestroyImage(image);
    return pixel;
}

// The size is asked first because XGetImage needs it. Pixel (x, y) lands at y * width + x: in a
// window 240 wide, (5, 2) is element 485.
std::vector<std::uint32_t> XDisplay::Capture(unsigned long window, int& width, int& height) {
    if (!Size(window, width, height)) {
        return {};
    }
    XImage* image = XGetImage(D(display_), window, 0, 0, static_cast<unsigned>(width),
                              static_cast<unsigned>(height), AllPlanes, ZPixmap);
    if (!image) {
        return {};
    }
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(width) * height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            pixels[static_cast<std::size_t>(y) * width + x] =
                static_cast<std::uint32_t>(XGetPixel(image, x, y) & 0xFFFFFF);
        }
    }
    XDestroyImage(image);
    return pixels;
}

// The window is sent a WM_DELETE_WINDOW message and is not destroyed here, so the client decides
// what to do with it. Format 32 makes Xlib read the data as longs, hence data.l.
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

unsigned long XDisplay::FindWindowOfClass(const std::string& name) {
    return FindBy(D(display_), DefaultRootWindow(D(display_)), ClassIs, name);
}

unsigned long XDisplay::MakeWindow() {
    Display* d = D(display_);
    const Window w =
        XCreateSimpleWindow(d, DefaultRootWindow(d), 900, 700, 20, 20, 0, 0, WhitePixel(d, 0));
    // Selected before mapping, or the MapNotify awaited below could be missed and the loop would
    // wait forever.
    XSelectInput(d, w, StructureNotifyMask);
    XMapWindow(d, w);
    // Other structure events are read and dropped until the window is mapped. The server refuses
    // to focus a window that is not viewable, so the caller gets it only after that.
    for (XEvent e; XWindowEvent(d, w, StructureNotifyMask, &e), e.type != MapNotify;) {
    }
    return w;
}

void XDisplay::Focus(unsigned long window) {
    XSetInputFocus(D(display_), window, RevertToParent, CurrentTime);
    XFlush(D(display_));
}

// Replaces the whole _NET_WM_STATE list: one atom when hidden, an empty list when not. Other
// states the window had are lost as well.
void XDisplay::SetHidden(unsigned long window, bool hidden) {
    Display* d = D(display_);
    const Atom state = XInternAtom(d, "_NET_WM_STATE", False);
    const Atom hiddenState = XInternAtom(d, "_NET_WM_STATE_HIDDEN", False);
    XChangeProperty(d, window, state, XA_ATOM, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(&hiddenState), hidden ? 1 : 0);
    XFlush(d);
}

// The focus request and both button events leave in one flush, so the client may meet the click
// right behind the focus change.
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
        // The state field tells what was held just before the event: nothing at the press, button
        // 1 at the release.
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
    // The data must hold the two size values and every pixel: a 16 × 16 icon needs at least 258
    // values.
    const bool ok = format == 32 && count >= 2 && count >= 2 + values[0] * values[1];
    if (ok) {
        width = static_cast<int>(values[0]);
        height = static_cast<int>(values[1]);
        // For 16 × 16 the index is 2 + 8 * 16 + 8 = 138, row 8, column 8. The mask drops the upper
        // half of a 64-bit long.
        middle = values[2 + (values[1] / 2) * values[0] + values[0] / 2] & 0xFFFFFFFFul;
    }
    XFree(data);
    return ok;
}

// Empty entries in PATH are skipped and the first folder with an executable Xvfb settles it.
bool XServer::Installed() {
    const char* path = std::getenv("PATH");
    std::stringstream folders(path ? path : "");
    for (std::string folder; std::getline(folders, folder, ':');) {
        if (!folder.empty() &&
            access((std::filesystem::path(folder) / "Xvfb").c_str(), X_OK) == 0) {
            return true;
        }
    }
    return false;
}

bool XServer::Start(const std::string& screen) {
    // Xvfb tells the display it chose on the descriptor it is given, once it listens.
    xvfb_ = std::make_unique<ChildProcess>(
        std::vector<std::string>{"Xvfb", "-displayfd", "3", "-screen", "0", screen, "-nolisten",
                                 "tcp"},
        std::vector<std::string>{}, 3);
    if (!xvfb_->Spawned()) {
        return false;
    }
    // Reading the number is also the wait for the server; an empty line means that no display came
    // up.
    const std::string number = xvfb_->Line();
    if (number.empty()) {
        return false;
    }
    display_ = ":" + number;
    // Declared after xvfb_ in the class, so on destruction the connection is closed before the
    // child process object goes.
    connection_ = std::make_unique<XDisplay>(display_);
    return connection_->Open();
}

}  // namespace test_support
