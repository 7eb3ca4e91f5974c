#pragma once

#include <functional>

#include "input/CaptureDecoder.h"
#include "input/CapturedInput.h"
#include "platform/RawInputSource.h"

namespace input {

// One capture of keys and mouse buttons: the raw events of a source decoded into CapturedInput
// records, with the set of held keys starting empty at every Start.
//
// Thread rule: the callback runs where the source delivers its events (for the X11 source, its
// own thread); a consumer that touches widgets marshals each record to the UI thread. Start,
// Stop and the destructor are called from one thread; Stop may also be called from within the
// callback, Start and the destructor may not. No callback runs after Stop (or the destructor)
// returns.
class InputCapture {
  public:
    using Callback = std::function<void(const CapturedInput&)>;

    // The source must outlive the capture.
    explicit InputCapture(platform::RawInputSource& source) : m_source(source) {}
    ~InputCapture() { Stop(); }
    InputCapture(const InputCapture&) = delete;
    InputCapture& operator=(const InputCapture&) = delete;

    // Stops a capture still running, forgets every held key and starts the source. False when
    // the source could not start; capture is then off.
    bool Start(Callback callback);

    // Ends the capture. Harmless when none runs.
    void Stop() { m_source.Stop(); }

  private:
    platform::RawInputSource& m_source;
    CaptureDecoder m_decoder;
};

}  // namespace input
