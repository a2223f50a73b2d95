#include "x_server.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <thread>

// Last: their macros are meant for this file only.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace test_support {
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

XDisplay::XDisplay(const std::string& name, std::chrono::milliseconds patience)
    : display_(XOpenDisplay(name.c_str())) {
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

bool XDisplay::Origin(unsigned long window, int& x, int& y) {
    Window child = 0;
    return XTranslateCoordinates(D(display_), window, DefaultRootWindow(D(display_)), 0, 0, &x, &y,
                                 &child) != 0;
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
    const std::string number = xvfb_->Line();
    if (number.empty()) {
        return false;
    }
    display_ = ":" + number;
    connection_ = std::make_unique<XDisplay>(display_);
    return connection_->Open();
}

}  // namespace test_support
