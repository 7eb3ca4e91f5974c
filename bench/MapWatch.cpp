/*
 * Listens on the default X display's root window for top-level windows being mapped and keeps, per
 * process, the NowMs() time of its first one. Open must succeed first; until then Pump returns at
 * once. Pump drains the event queue into the per-pid map and the anonymous time, which MappedAt
 * reads and Forget resets.
 */
#include "MapWatch.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <poll.h>

#include "BenchSupport.h"

namespace bench {

namespace {

// A window may be gone before its property is read; such errors are expected.
int IgnoreErrors(Display*, XErrorEvent*) {
    return 0;
}

Display* Dpy(void* display) {
    return static_cast<Display*>(display);
}

}  // namespace

MapWatch::~MapWatch() {
    if (m_display) {
        XCloseDisplay(Dpy(m_display));
    }
}

bool MapWatch::Open() {
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        return false;
    }
    // Xlib's error handler is process-wide, so this also silences errors on any other display
    // connection.
    XSetErrorHandler(&IgnoreErrors);
    // SubstructureNotifyMask on the root delivers MapNotify for its direct children, the top-level
    // windows.
    XSelectInput(display, DefaultRootWindow(display), SubstructureNotifyMask);
    m_pidAtom = XInternAtom(display, "_NET_WM_PID", False);
    XSync(display, False);
    m_display = display;
    return true;
}

void MapWatch::Pump(int waitMs) {
    Display* display = Dpy(m_display);
    if (!display) {
        return;
    }
    // Polls the connection only when nothing is queued, so events already read are handled without
    // waiting.
    if (XPending(display) == 0) {
        pollfd p{ConnectionNumber(display), POLLIN, 0};
        poll(&p, 1, waitMs);
    }
    while (XPending(display) > 0) {
        XEvent event;
        XNextEvent(display, &event);
        if (event.type != MapNotify) {
            continue;
        }
        const double now = NowMs();
        Atom type = None;
        int format = 0;
        unsigned long items = 0;
        unsigned long after = 0;
        unsigned char* data = nullptr;
        pid_t pid = -1;
        if (XGetWindowProperty(display, event.xmap.window, m_pidAtom, 0, 1, False, XA_CARDINAL,
                               &type, &format, &items, &after, &data) == Success &&
            data && items == 1 && format == 32) {
            // Xlib hands format-32 property data back as longs, so the single item is read as an
            // unsigned long.
            pid = static_cast<pid_t>(*reinterpret_cast<unsigned long*>(data));
        }
        if (data) {
            XFree(data);
        }
        if (pid < 0) {
            if (m_anonymous < 0) {
                m_anonymous = now;
            }
        } else if (!m_mapped.count(pid)) {
            m_mapped[pid] = now;
        }
    }
}

double MapWatch::MappedAt(pid_t pid) const {
    const auto it = m_mapped.find(pid);
    return it != m_mapped.end() ? it->second : m_anonymous;
}

void MapWatch::Forget() {
    m_mapped.clear();
    m_anonymous = -1;
}

}  // namespace bench
