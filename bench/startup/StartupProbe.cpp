// Starts a program and measures it from outside, the same way for any program: the time
// from its start to the first painted frame of its window, the CPU time the start cost, and
// the window's peak resident memory once it is idle.
//
// The first frame is seen through the X DAMAGE extension (Xvfb has it): every new top-level
// window gets a damage watch when it is created, so the first drawing into it after it is
// mapped arrives as an event, with no polling and no help from the program. Qt creates its
// windows without a background, so mapping alone draws nothing; the pixels are checked all
// the same, so that a frame counts only when it holds more than the root's black-and-white
// pattern.
//
//   startup_probe [--settle MS] [--timeout S] [--end-signal KILL|INT] PROGRAM [ARGS...]
//
// Prints one line: first_paint_ms=… map_ms=… cpu_ms=… peak_rss_kib=…
// After the idle spell the program is killed (SIGKILL), so that its CPU time is that of the
// start and the idle spell only. Asked with SIGTERM, the program would shut down in order and
// the floors, which have no handler for it, would not. Under a profiler, which writes its
// profile only when the program ends by a signal it can see, use --end-signal INT: neither
// the program nor the floors handle SIGINT, so neither runs a shut-down then either.
// The program runs in the probe's working directory, with a fresh XDG_RUNTIME_DIR of its
// own, so that a single-instance program never meets an earlier start.

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/Xdamage.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <ftw.h>
#include <map>
#include <poll.h>
#include <signal.h>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

using Clock = std::chrono::steady_clock;

double millisecondsSince(Clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

[[noreturn]] void die(const std::string &message)
{
    std::fprintf(stderr, "startup_probe: %s\n", message.c_str());
    std::exit(1);
}

struct TopLevel {
    Damage damage = 0;
    bool mapped = false;
};

// True when the window shows something other than black, white or nothing at all.
bool holdsAFrame(Display *display, Window window)
{
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(display, window, &attributes))
        return false;
    XImage *image =
        XGetImage(display, window, 0, 0, attributes.width, attributes.height, AllPlanes, ZPixmap);
    if (!image)
        return false;
    bool painted = false;
    for (int y = 0; y < image->height && !painted; ++y) {
        for (int x = 0; x < image->width && !painted; ++x) {
            const unsigned long pixel = XGetPixel(image, x, y) & 0xFFFFFF;
            painted = pixel != 0 && pixel != 0xFFFFFF;
        }
    }
    XDestroyImage(image);
    return painted;
}

long statusFieldKib(pid_t pid, const std::string &field)
{
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind(field + ":", 0) == 0)
            return std::strtol(line.c_str() + field.size() + 1, nullptr, 10);
    }
    return -1;
}

int removeEntry(const char *path, const struct stat *, int, struct FTW *)
{
    return ::remove(path);
}

class RuntimeDirectory {
public:
    RuntimeDirectory()
    {
        const char *base = std::getenv("TMPDIR");
        m_path = std::string(base && *base ? base : "/tmp") + "/startup-probe-XXXXXX";
        if (!::mkdtemp(m_path.data()))
            die("cannot make a runtime directory: " + std::string(std::strerror(errno)));
    }
    ~RuntimeDirectory() { ::nftw(m_path.c_str(), removeEntry, 8, FTW_DEPTH | FTW_PHYS); }
    RuntimeDirectory(const RuntimeDirectory &) = delete;
    RuntimeDirectory &operator=(const RuntimeDirectory &) = delete;
    const std::string &path() const { return m_path; }

private:
    std::string m_path;
};

// Windows of other clients may be input-only or gone by the time the probe watches them
// (a helper such as dbus-launch makes one); they are not the program's frame, and an X
// error about them must not end the probe.
int ignoreError(Display *, XErrorEvent *)
{
    return 0;
}

} // namespace

int main(int argc, char *argv[])
{
    int settleMs = 1000;
    int timeoutS = 20;
    int endSignal = SIGKILL;
    int first = 1;
    for (; first + 1 < argc && std::strncmp(argv[first], "--", 2) == 0; first += 2) {
        if (std::strcmp(argv[first], "--settle") == 0)
            settleMs = std::atoi(argv[first + 1]);
        else if (std::strcmp(argv[first], "--timeout") == 0)
            timeoutS = std::atoi(argv[first + 1]);
        else if (std::strcmp(argv[first], "--end-signal") == 0 &&
                 std::strcmp(argv[first + 1], "KILL") == 0)
            endSignal = SIGKILL;
        else if (std::strcmp(argv[first], "--end-signal") == 0 &&
                 std::strcmp(argv[first + 1], "INT") == 0)
            endSignal = SIGINT;
        else
            break;
    }
    if (first >= argc || std::strncmp(argv[first], "--", 2) == 0)
        die("usage: startup_probe [--settle MS] [--timeout S] [--end-signal KILL|INT] PROGRAM "
            "[ARGS...]");

    Display *display = XOpenDisplay(nullptr);
    if (!display)
        die("cannot open the X display");
    int damageEvent = 0;
    int damageError = 0;
    if (!XDamageQueryExtension(display, &damageEvent, &damageError))
        die("the X server has no DAMAGE extension");
    XSetErrorHandler(ignoreError);
    const Window root = DefaultRootWindow(display);
    XSelectInput(display, root, SubstructureNotifyMask);
    XSync(display, False);

    const RuntimeDirectory runtimeDirectory;
    const Clock::time_point start = Clock::now();
    const pid_t child = ::fork();
    if (child < 0)
        die("cannot fork");
    if (child == 0) {
        ::close(ConnectionNumber(display));
        ::setenv("XDG_RUNTIME_DIR", runtimeDirectory.path().c_str(), 1);
        ::execvp(argv[first], argv + first);
        std::fprintf(stderr, "startup_probe: cannot run %s: %s\n", argv[first],
                     std::strerror(errno));
        ::_exit(127);
    }

    std::map<Window, TopLevel> windows;
    double mapMs = -1;
    double firstPaintMs = -1;
    while (firstPaintMs < 0) {
        if (millisecondsSince(start) > timeoutS * 1000.0) {
            ::kill(child, SIGKILL);
            die("no painted window within " + std::to_string(timeoutS) + " s");
        }
        int status = 0;
        if (::waitpid(child, &status, WNOHANG) == child)
            die("the program ended before it painted a window");
        if (!XPending(display)) {
            pollfd connection{ConnectionNumber(display), POLLIN, 0};
            ::poll(&connection, 1, 50);
            continue;
        }
        XEvent event;
        XNextEvent(display, &event);
        if (event.type == CreateNotify && event.xcreatewindow.parent == root) {
            windows[event.xcreatewindow.window].damage =
                XDamageCreate(display, event.xcreatewindow.window, XDamageReportNonEmpty);
        } else if (event.type == MapNotify && windows.count(event.xmap.window)) {
            windows[event.xmap.window].mapped = true;
            if (mapMs < 0)
                mapMs = millisecondsSince(start);
        } else if (event.type == damageEvent + XDamageNotify) {
            const auto &notify = reinterpret_cast<const XDamageNotifyEvent &>(event);
            const double atMs = millisecondsSince(start);
            XDamageSubtract(display, notify.damage, None, None);
            const auto window = windows.find(notify.drawable);
            if (window != windows.end() && window->second.mapped &&
                holdsAFrame(display, notify.drawable))
                firstPaintMs = atMs;
        }
    }

    std::this_thread::sleep_for(std::chrono::milliseconds(settleMs));
    const long peakRssKib = statusFieldKib(child, "VmHWM");
    // A program that does not end on SIGINT is killed after a minute (a profiler may take a
    // while to write its profile), so that the probe never waits for ever.
    ::kill(child, endSignal);
    int status = 0;
    rusage usage{};
    const Clock::time_point asked = Clock::now();
    while (::wait4(child, &status, WNOHANG, &usage) == 0) {
        if (millisecondsSince(asked) > 60000)
            ::kill(child, SIGKILL);
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    const double cpuMs = (usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1e3 +
                         (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e3;
    XCloseDisplay(display);

    std::printf("first_paint_ms=%.2f map_ms=%.2f cpu_ms=%.2f peak_rss_kib=%ld\n", firstPaintMs,
                mapMs, cpuMs, peakRssKib);
    return 0;
}
