#pragma once

#include <sys/types.h>

#include <map>

namespace bench {

// Watches the X server of DISPLAY for top-level windows being mapped, and remembers when each
// process's first one was (by the window's _NET_WM_PID; a window without it counts for every
// process).
class MapWatch {
  public:
    MapWatch() = default;
    ~MapWatch();
    MapWatch(const MapWatch&) = delete;
    MapWatch& operator=(const MapWatch&) = delete;

    // Connects and starts listening. False when the display cannot be opened.
    bool Open();
    // Handles the events that arrive within `waitMs` (at least those already there).
    void Pump(int waitMs);
    // NowMs() of the first map of a window of `pid`, or a negative number while there is none.
    double MappedAt(pid_t pid) const;
    // Forgets every map seen so far.
    void Forget();

  private:
    void* m_display = nullptr;
    unsigned long m_pidAtom = 0;
    std::map<pid_t, double> m_mapped;
    double m_anonymous = -1;
};

}  // namespace bench
