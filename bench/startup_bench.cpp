// Start-up against a bare Qt window: starts the program and bare_window by turns on the X display
// (an Xvfb one: run.sh starts it), and times each from the process start to the first map of its
// top-level window. Prints each run, the medians and their ratio, and the idle memory of each
// process once its window is up.
//
//   startup_bench PROGRAM BARE_WINDOW [--runs=N]   (default 15 runs of each, after one warm-up)

#include <xcb/xcb.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fstream>
#include <poll.h>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

// Passed to posix_spawn so each child inherits this environment, DISPLAY included.
extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

// ms stays -1 when no window mapped within the timeout; callers test for that.
struct Sample {
    double ms = -1;
    double cpuMs = 0; // CPU time of all its threads until the map: steadier on a busy machine
    long rssKiB = 0;
    int width = 0, height = 0;
};

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

// Sums the first schedstat field, the time on CPU in nanoseconds, over every thread still listed
// under /proc/PID/task, skipping dot entries. Threads already gone are not counted, and a missing
// folder gives 0.
double cpuMs(pid_t pid) {
    double ns = 0;
    const std::string tasks = "/proc/" + std::to_string(pid) + "/task";
    if (DIR* d = opendir(tasks.c_str())) {
        while (dirent* e = readdir(d)) {
            if (e->d_name[0] == '.')
                continue;
            std::ifstream stat(tasks + "/" + e->d_name + "/schedstat");
            double run = 0;
            if (stat >> run)
                ns += run;
        }
        closedir(d);
    }
    return ns / 1e6;
}

// Reads the VmRSS line of /proc/PID/status, in kB. atol skips the blanks after the label, and 0
// comes back when the line is absent.
long rssKiB(pid_t pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmRSS:", 0) == 0)
            return std::atol(line.c_str() + 6);
    return 0;
}

class Display {
public:
    Display() {
        c_ = xcb_connect(nullptr, nullptr);
        // Without a display there is nothing to time, so the whole bench exits with status 2.
        if (xcb_connection_has_error(c_)) {
            std::fprintf(stderr, "startup_bench: no X display (run it under xvfb-run)\n");
            std::exit(2);
        }
        root_ = xcb_setup_roots_iterator(xcb_get_setup(c_)).data->root;
        // Substructure notification on the root delivers a MapNotify for every child of the root,
        // that is, for the top-level windows.
        const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
        xcb_change_window_attributes(c_, root_, XCB_CW_EVENT_MASK, &mask);
        xcb_flush(c_);
    }
    ~Display() { xcb_disconnect(c_); }

    // Waits for a top-level window to be mapped; 0 when none is within `timeoutMs`.
    xcb_window_t waitForMap(int timeoutMs) {
        const auto end = Clock::now() + std::chrono::milliseconds(timeoutMs);
        for (;;) {
            while (xcb_generic_event_t* e = xcb_poll_for_event(c_)) {
                xcb_window_t mapped = 0;
                // Masking with 0x7f drops the bit set on events sent by clients. Only the root's
                // own notifications count, and only for windows that are not override-redirect,
                // such as menus.
                if ((e->response_type & 0x7f) == XCB_MAP_NOTIFY) {
                    auto* m = reinterpret_cast<xcb_map_notify_event_t*>(e);
                    if (m->event == root_ && !m->override_redirect)
                        mapped = m->window;
                }
                std::free(e);
                if (mapped)
                    return mapped;
            }
            // The time left is recomputed after each drain, and poll sleeps on the connection
            // until more events arrive or the time runs out.
            const auto left =
                std::chrono::duration_cast<std::chrono::milliseconds>(end - Clock::now()).count();
            if (left <= 0)
                return 0;
            pollfd p{xcb_get_file_descriptor(c_), POLLIN, 0};
            poll(&p, 1, int(left));
        }
    }

    // Throws away queued events so a map or unmap from an earlier process is not taken for the
    // next one.
    void drain() {
        xcb_flush(c_);
        while (xcb_generic_event_t* e = xcb_poll_for_event(c_))
            std::free(e);
    }

    void size(xcb_window_t w, int& width, int& height) {
        xcb_get_geometry_reply_t* g = xcb_get_geometry_reply(c_, xcb_get_geometry(c_, w), nullptr);
        // When the request fails, width and height keep their previous values.
        if (g) {
            width = g->width;
            height = g->height;
            std::free(g);
        }
    }

private:
    xcb_connection_t* c_ = nullptr;
    xcb_window_t root_ = 0;
};

Sample runOnce(Display& x, const std::vector<std::string>& args) {
    std::vector<char*> argv;
    for (const std::string& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    // Queued events are dropped before the clock starts, and the clock starts before the spawn, so
    // spawning is part of the measured time.
    x.drain();
    Sample s;
    pid_t pid = 0;
    const auto start = Clock::now();
    if (posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) {
        std::fprintf(stderr, "startup_bench: cannot start %s: %s\n", argv[0], std::strerror(errno));
        std::exit(2);
    }
    const xcb_window_t w = x.waitForMap(20000);
    if (w) {
        s.ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
        s.cpuMs = cpuMs(pid);
        x.size(w, s.width, s.height);
        // Idle: what the process holds once its window is up and the start-up work is over.
        std::this_thread::sleep_for(std::chrono::milliseconds(700));
        s.rssKiB = rssKiB(pid);
    }
    // The child is ended and reaped whether or not it mapped, and the events from its teardown are
    // drained, so runs do not overlap.
    kill(pid, SIGTERM);
    int status = 0;
    waitpid(pid, &status, 0);
    x.drain();
    return s;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: startup_bench PROGRAM BARE_WINDOW [--runs=N]\n");
        return 2;
    }
    int runs = 15;
    // Options are looked for only after the two paths.
    for (int i = 3; i < argc; ++i)
        if (std::strncmp(argv[i], "--runs=", 7) == 0)
            runs = std::max(1, std::atoi(argv[i] + 7));
    Display x;

    // One warm-up of the program gives the size of its window and fills the file caches.
    const Sample first = runOnce(x, {argv[1]});
    if (first.ms < 0) {
        std::fprintf(stderr, "startup_bench: %s mapped no window\n", argv[1]);
        return 1;
    }
    // The bare window gets the program's window width and height as arguments, so both map a
    // window of the same size.
    const std::vector<std::string> bare{argv[2], std::to_string(first.width),
                                        std::to_string(first.height)};
    // The bare window gets a warm-up too; its sample is dropped.
    runOnce(x, bare);

    std::vector<double> prog, base, progCpu, baseCpu, progMem, baseMem;
    // Program and bare window alternate within each iteration, so a change in machine load falls
    // on both series.
    for (int i = 0; i < runs; ++i) {
        const Sample p = runOnce(x, {argv[1]});
        const Sample b = runOnce(x, bare);
        if (p.ms < 0 || b.ms < 0) {
            std::fprintf(stderr, "startup_bench: run %d mapped no window\n", i + 1);
            return 1;
        }
        prog.push_back(p.ms);
        base.push_back(b.ms);
        progCpu.push_back(p.cpuMs);
        baseCpu.push_back(b.cpuMs);
        progMem.push_back(p.rssKiB / 1024.0);
        baseMem.push_back(b.rssKiB / 1024.0);
        std::printf("  run %2d: program %.1f ms (cpu %.1f), bare window %.1f ms (cpu %.1f)\n",
                    i + 1, p.ms, p.cpuMs, b.ms, b.cpuMs);
    }
    // The ratio is of the two medians, not a median of per-run ratios.
    const double ratio = median(prog) / median(base);
    std::printf("start-up, process start to the %dx%d start window mapped: program %.1f ms, bare "
                "window %.1f ms (medians of %d runs each)\n",
                first.width, first.height, median(prog), median(base), runs);
    std::printf("  cpu time until the map: program %.1f ms, bare window %.1f ms, ratio %.2f\n",
                median(progCpu), median(baseCpu), median(progCpu) / median(baseCpu));
    std::printf("FIGURE start-up vs a bare window: %.2fx (%.1f vs %.1f ms; goal <= 1.5x)\n", ratio,
                median(prog), median(base));
    std::printf("idle memory after start-up: program %.1f MiB, bare window %.1f MiB\n",
                median(progMem), median(baseMem));
    // %+ prints the sign, so a program lighter than the bare window shows a negative difference.
    std::printf("FIGURE idle memory after start-up vs the bare window: %+.1f MiB (goal <= +20 "
                "MiB)\n",
                median(progMem) - median(baseMem));
    return 0;
}
