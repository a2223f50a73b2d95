// Start-up of `patiora` against the limit, a bare SDL window, in an X server of its own: the
// time from starting the process to its first frame on the screen, and its resident memory one
// second after the start, and the time it takes to close when asked (SIGTERM, as a logout does:
// the closing save and the registry's close). `patiora` starts on a fresh device folder (the
// first start: installer, defaults) and on a warm one. Usage: bench_startup [runs [other]] (7
// runs by default); medians are printed, with each figure's ratio to the bare window's. A second
// argument names another patiora executable (an older build, say) to measure in the same rounds,
// beside this tree's; it must lie in a build tree to find the skins it installs.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

constexpr auto kMemoryAfter = 1s;
constexpr auto kGiveUpAfter = 10s;

// Starts argv[0] with this environment less the device's settings, plus `extraEnv`; its standard
// error goes nowhere when `quiet`.
pid_t Spawn(const std::vector<std::string>& argv, const std::vector<std::string>& extraEnv,
            bool quiet = false) {
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) {
        const std::string entry = *e;
        if (entry.rfind("CE_", 0) != 0 && entry.rfind("DISPLAY=", 0) != 0) {
            env.push_back(entry);
        }
    }
    env.insert(env.end(), extraEnv.begin(), extraEnv.end());
    std::vector<char*> args;
    for (const std::string& a : argv) {
        args.push_back(const_cast<char*>(a.c_str()));
    }
    args.push_back(nullptr);
    std::vector<char*> envp;
    for (std::string& e : env) {
        envp.push_back(e.data());
    }
    envp.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (quiet) {
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    }
    pid_t pid = -1;
    const int rc = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    return rc == 0 ? pid : -1;
}

// Asks the process to close and waits until it has: the milliseconds that took.
double Stop(pid_t pid) {
    const auto asked = std::chrono::steady_clock::now();
    kill(pid, SIGTERM);
    int status = 0;
    waitpid(pid, &status, 0);
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - asked)
        .count();
}

int IgnoreXErrors(Display*, XErrorEvent*) {
    return 0;  // a window may vanish or not be mapped yet while it is looked at
}

// The X server of the benchmark: its own display, a black root so that a window not yet drawn
// reads as black.
class XServer {
  public:
    bool Start() {
        int fds[2];
        if (pipe(fds) != 0) {
            return false;
        }
        pid_ = Spawn({"Xvfb", "-displayfd", std::to_string(fds[1]), "-screen", "0", "1280x1024x24",
                      "-br", "-nolisten", "tcp"},
                     {}, true);
        close(fds[1]);
        std::string number;
        char c = 0;
        while (read(fds[0], &c, 1) == 1 && c != '\n') {
            number += c;
        }
        close(fds[0]);
        if (pid_ < 0 || number.empty()) {
            return false;
        }
        name_ = ":" + number;
        XSetErrorHandler(IgnoreXErrors);
        display_ = XOpenDisplay(name_.c_str());
        return display_ != nullptr;
    }
    ~XServer() {
        if (display_) {
            XCloseDisplay(display_);
        }
        if (pid_ > 0) {
            Stop(pid_);
        }
    }
    const std::string& Name() const { return name_; }

    // The mapped top-level window of process `pid`, or 0.
    Window WindowOf(pid_t pid) {
        const Atom wmPid = XInternAtom(display_, "_NET_WM_PID", True);
        Window root = 0;
        Window parent = 0;
        Window* children = nullptr;
        unsigned count = 0;
        Window found = 0;
        if (wmPid == None ||
            !XQueryTree(display_, DefaultRootWindow(display_), &root, &parent, &children, &count)) {
            return 0;
        }
        for (unsigned i = 0; i < count && !found; ++i) {
            Atom type = None;
            int format = 0;
            unsigned long items = 0;
            unsigned long after = 0;
            unsigned char* value = nullptr;
            if (XGetWindowProperty(display_, children[i], wmPid, 0, 1, False, XA_CARDINAL, &type,
                                   &format, &items, &after, &value) == Success &&
                value) {
                if (items == 1 &&
                    static_cast<pid_t>(*reinterpret_cast<unsigned long*>(value)) == pid) {
                    found = children[i];
                }
                XFree(value);
            }
        }
        XFree(children);
        XWindowAttributes attributes;
        if (found && (!XGetWindowAttributes(display_, found, &attributes) ||
                      attributes.map_state != IsViewable)) {
            return 0;
        }
        return found;
    }

    // Whether the window shows anything but black at its centre.
    bool Drawn(Window window) {
        XWindowAttributes attributes;
        if (!XGetWindowAttributes(display_, window, &attributes)) {
            return false;
        }
        XImage* image = XGetImage(display_, window, attributes.width / 2, attributes.height / 2, 1,
                                  1, AllPlanes, ZPixmap);
        if (!image) {
            return false;
        }
        const bool drawn = (XGetPixel(image, 0, 0) & 0xFFFFFF) != 0;
        XDestroyImage(image);
        return drawn;
    }

  private:
    pid_t pid_ = -1;
    std::string name_;
    Display* display_ = nullptr;
};

double ResidentMiB(pid_t pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(status, line);) {
        if (line.rfind("VmRSS:", 0) == 0) {
            return std::stod(line.substr(6)) / 1024.0;
        }
    }
    return 0;
}

struct Sample {
    double firstFrameMs = 0;
    double residentMiB = 0;
    double closeMs = 0;
};

std::optional<Sample> Measure(XServer& x, const std::string& program, const fs::path& folder) {
    const Clock::time_point start = Clock::now();
    const pid_t pid =
        Spawn({program}, {"DISPLAY=" + x.Name(), "CE_ZOOM=2", "CE_DEVICE_ROOT=" + folder.string()});
    if (pid < 0) {
        return std::nullopt;
    }
    std::optional<Sample> sample;
    Window window = 0;
    while (Clock::now() - start < kGiveUpAfter) {
        if (!window) {
            window = x.WindowOf(pid);
        }
        if (window && x.Drawn(window)) {
            sample =
                Sample{std::chrono::duration<double, std::milli>(Clock::now() - start).count()};
            break;
        }
        std::this_thread::sleep_for(200us);
    }
    if (sample) {
        std::this_thread::sleep_until(start + kMemoryAfter);
        sample->residentMiB = ResidentMiB(pid);
    }
    const double closeMs = Stop(pid);
    if (sample) {
        sample->closeMs = closeMs;
    }
    return sample;
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n == 0 ? 0 : n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

struct Subject {
    const char* name;
    const char* program;
    enum { kNoFolder, kFresh, kWarm } folder;
    std::vector<double> frames;
    std::vector<double> memory;
    std::vector<double> closes;
};

}  // namespace

int main(int argc, char** argv) {
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 7;
    const char* other = argc > 2 ? argv[2] : nullptr;
    XServer x;
    if (!x.Start()) {
        std::fprintf(stderr, "bench_startup: cannot start Xvfb\n");
        return 1;
    }
    std::string pattern = (fs::temp_directory_path() / "patiora-startup-XXXXXX").string();
    if (!mkdtemp(pattern.data())) {
        return 1;
    }
    const fs::path work = pattern;
    // Each program its own warm folder: the other's saved game is not its to restore.
    const auto warmFolder = [&](const char* program) {
        return work / (program == other ? "warm-other" : "warm");
    };
    const fs::path unused = work / "unused";
    fs::create_directories(unused);

    std::vector<Subject> subjects = {
        {"bare SDL window", BARE_WINDOW_PATH, Subject::kNoFolder, {}, {}, {}},
        {"patiora, warm", PATIORA_PATH, Subject::kWarm, {}, {}, {}},
        {"patiora, first start", PATIORA_PATH, Subject::kFresh, {}, {}, {}}};
    if (other) {
        subjects.push_back({"other, warm", other, Subject::kWarm, {}, {}, {}});
        subjects.push_back({"other, first start", other, Subject::kFresh, {}, {}, {}});
    }
    // One start each before measuring: the warm folder gets its first start, the files their
    // place in the page cache.
    for (const Subject& s : subjects) {
        Measure(x, s.program, s.folder == Subject::kWarm ? warmFolder(s.program) : unused);
    }
    // Rounds take each subject in turn, so the machine's load falls on all alike.
    for (int round = 0; round < runs; ++round) {
        for (Subject& s : subjects) {
            fs::path folder = s.folder == Subject::kWarm ? warmFolder(s.program) : unused;
            if (s.folder == Subject::kFresh) {
                folder = work / ("fresh-" + std::to_string(round));
            }
            const std::optional<Sample> sample = Measure(x, s.program, folder);
            if (!sample) {
                std::fprintf(stderr, "bench_startup: %s showed no frame\n", s.name);
                fs::remove_all(work);
                return 1;
            }
            s.frames.push_back(sample->firstFrameMs);
            s.memory.push_back(sample->residentMiB);
            s.closes.push_back(sample->closeMs);
            if (s.folder == Subject::kFresh) {
                fs::remove_all(folder);
            }
        }
    }
    fs::remove_all(work);

    const double bareFrame = Median(subjects[0].frames);
    const double bareMemory = Median(subjects[0].memory);
    std::printf("start-up, medians of %d runs (Xvfb, zoom 2)\n", runs);
    std::printf("%-22s %14s %8s %18s %8s %12s\n", "", "first frame", "ratio", "resident after 1 s",
                "ratio", "closing");
    for (const Subject& s : subjects) {
        const double frame = Median(s.frames);
        const double memory = Median(s.memory);
        std::printf("%-22s %11.1f ms %7.2fx %14.1f MiB %7.2fx %9.1f ms\n", s.name, frame,
                    frame / bareFrame, memory, memory / bareMemory, Median(s.closes));
    }
    return 0;
}
