// fd-xwatch PROGRAM [ARGS...]: starts PROGRAM and watches the X server, not the
// program, so the lesson program and the floor are timed the same way without
// changing either.
//
// Prints, one line each, flushed:
//   painted pid=P wid=W map_us=M first_damage_us=F paint_us=T
//       once PROGRAM's top-level window (the one whose _NET_WM_PID is P) is
//       mapped (M) and its drawing has first touched it (F) and then covered
//       all of it (T); microseconds since just before the fork.
//   damage events=N pixels=A
//       on SIGUSR1: the window's damage since the last such line (or since painted).
//   exit status=S
//       when PROGRAM ends; fd-xwatch then exits with S (128+signal if killed).
// SIGTERM and SIGINT are passed on to PROGRAM.
#include <xcb/damage.h>
#include <xcb/xcb.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>

namespace {

int sigPipe[2] = {-1, -1};

void onSignal(int sig)
{
    const int saved = errno;
    const unsigned char b = static_cast<unsigned char>(sig);
    [[maybe_unused]] ssize_t n = write(sigPipe[1], &b, 1);
    errno = saved;
}

std::int64_t nowUs()
{
    using namespace std::chrono;
    return duration_cast<microseconds>(steady_clock::now().time_since_epoch()).count();
}

[[noreturn]] void die(const char* what)
{
    std::fprintf(stderr, "fd-xwatch: %s\n", what);
    std::exit(125);
}

xcb_atom_t atom(xcb_connection_t* c, const char* name)
{
    xcb_intern_atom_reply_t* r =
        xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, std::uint16_t(std::strlen(name)), name), nullptr);
    const xcb_atom_t a = r ? r->atom : xcb_atom_t(XCB_ATOM_NONE);
    std::free(r);
    return a;
}

long windowPid(xcb_connection_t* c, xcb_window_t w, xcb_atom_t netWmPid)
{
    xcb_get_property_reply_t* r =
        xcb_get_property_reply(c, xcb_get_property(c, 0, w, netWmPid, XCB_ATOM_CARDINAL, 0, 1), nullptr);
    long pid = -1;
    if (r && r->format == 32 && xcb_get_property_value_length(r) >= 4)
        pid = *static_cast<const std::uint32_t*>(xcb_get_property_value(r));
    std::free(r);
    return pid;
}

// Bounding box of the damage seen so far on one window.
struct Cover {
    int x0 = 1 << 30, y0 = 1 << 30, x1 = -1, y1 = -1;
    void add(const xcb_rectangle_t& r)
    {
        x0 = std::min<int>(x0, r.x);
        y0 = std::min<int>(y0, r.y);
        x1 = std::max<int>(x1, r.x + r.width);
        y1 = std::max<int>(y1, r.y + r.height);
    }
    bool covers(int w, int h) const { return x0 <= 0 && y0 <= 0 && x1 >= w && y1 >= h; }
};

} // namespace

int main(int argc, char* argv[])
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: fd-xwatch PROGRAM [ARGS...]\n");
        return 2;
    }

    xcb_connection_t* c = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(c))
        die("cannot connect to the X server (DISPLAY?)");
    fcntl(xcb_get_file_descriptor(c), F_SETFD, FD_CLOEXEC);

    const xcb_query_extension_reply_t* damageExt = xcb_get_extension_data(c, &xcb_damage_id);
    if (!damageExt || !damageExt->present)
        die("the X server has no DAMAGE extension");
    std::free(xcb_damage_query_version_reply(c, xcb_damage_query_version(c, 1, 1), nullptr));

    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    const xcb_atom_t netWmPid = atom(c, "_NET_WM_PID");
    const std::uint32_t rootMask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(c, root, XCB_CW_EVENT_MASK, &rootMask);
    // A round trip, so the server watches the root before the program can create anything.
    std::free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));

    if (pipe2(sigPipe, O_CLOEXEC | O_NONBLOCK) != 0)
        die("pipe2 failed");
    struct sigaction sa {};
    sa.sa_handler = onSignal;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = SA_RESTART;
    for (int sig : {SIGCHLD, SIGUSR1, SIGTERM, SIGINT})
        sigaction(sig, &sa, nullptr);

    const std::int64_t t0 = nowUs();
    const pid_t child = fork();
    if (child < 0)
        die("fork failed");
    if (child == 0) {
        struct sigaction dfl {};
        dfl.sa_handler = SIG_DFL;
        for (int sig : {SIGCHLD, SIGUSR1, SIGTERM, SIGINT})
            sigaction(sig, &dfl, nullptr);
        execvp(argv[1], argv + 1);
        std::perror("fd-xwatch: exec");
        _exit(127);
    }

    std::map<xcb_window_t, xcb_damage_damage_t> candidates; // new top-levels, each with its damage
    xcb_window_t target = XCB_NONE;
    std::int64_t mapUs = -1, firstDamageUs = -1, paintUs = -1;
    Cover cover;
    long events = 0;
    std::int64_t pixels = 0;

    for (;;) {
        while (xcb_generic_event_t* ev = xcb_poll_for_event(c)) {
            const std::uint8_t type = ev->response_type & 0x7f;
            if (type == XCB_CREATE_NOTIFY) {
                const auto* e = reinterpret_cast<xcb_create_notify_event_t*>(ev);
                if (e->parent == root && !e->override_redirect && target == XCB_NONE) {
                    const std::uint32_t mask = XCB_EVENT_MASK_STRUCTURE_NOTIFY;
                    xcb_change_window_attributes(c, e->window, XCB_CW_EVENT_MASK, &mask);
                    const xcb_damage_damage_t d = xcb_generate_id(c);
                    xcb_damage_create(c, d, e->window, XCB_DAMAGE_REPORT_LEVEL_RAW_RECTANGLES);
                    candidates[e->window] = d;
                    xcb_flush(c);
                }
            } else if (type == XCB_MAP_NOTIFY) {
                const auto* e = reinterpret_cast<xcb_map_notify_event_t*>(ev);
                if (target == XCB_NONE && e->event == e->window && candidates.count(e->window) &&
                    windowPid(c, e->window, netWmPid) == child) {
                    target = e->window;
                    mapUs = nowUs() - t0;
                    // Stop watching the others; they are not the program's window.
                    for (auto [w, d] : candidates)
                        if (w != target)
                            xcb_damage_destroy(c, d);
                    xcb_flush(c);
                }
            } else if (type == damageExt->first_event + XCB_DAMAGE_NOTIFY) {
                const auto* e = reinterpret_cast<xcb_damage_notify_event_t*>(ev);
                if (target != XCB_NONE && e->drawable == target) {
                    if (paintUs < 0) {
                        const std::int64_t t = nowUs() - t0;
                        if (firstDamageUs < 0)
                            firstDamageUs = t;
                        cover.add(e->area);
                        if (cover.covers(e->geometry.width, e->geometry.height)) {
                            paintUs = t;
                            std::printf("painted pid=%d wid=0x%x map_us=%lld first_damage_us=%lld paint_us=%lld\n",
                                        int(child), unsigned(target), static_cast<long long>(mapUs),
                                        static_cast<long long>(firstDamageUs), static_cast<long long>(paintUs));
                            std::fflush(stdout);
                        }
                    } else {
                        ++events;
                        pixels += std::int64_t(e->area.width) * e->area.height;
                    }
                }
            }
            std::free(ev);
        }
        if (xcb_connection_has_error(c))
            die("lost the X server");

        pollfd fds[2] = {{xcb_get_file_descriptor(c), POLLIN, 0}, {sigPipe[0], POLLIN, 0}};
        if (poll(fds, 2, -1) < 0 && errno != EINTR)
            die("poll failed");
        unsigned char sig = 0;
        while (read(sigPipe[0], &sig, 1) == 1) {
            if (sig == SIGUSR1) {
                std::printf("damage events=%ld pixels=%lld\n", events, static_cast<long long>(pixels));
                std::fflush(stdout);
                events = 0;
                pixels = 0;
            } else if (sig == SIGTERM || sig == SIGINT) {
                kill(child, SIGTERM);
            } else if (sig == SIGCHLD) {
                int status = 0;
                if (waitpid(child, &status, WNOHANG) == child) {
                    const int rc = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
                    std::printf("exit status=%d\n", rc);
                    std::fflush(stdout);
                    xcb_disconnect(c);
                    return rc;
                }
            }
        }
    }
}
