#pragma once

#include <QObject>
#include <cstdint>
#include <memory>

#include "input/InputCapture.h"
#include "platform/RawInputSource.h"
#include "views/pages/PageServices.h"
#include "views/peliskui/CrossThreadQueue.h"

namespace views {

// The main window's capture of key strokes and mouse buttons for its pages and dialogs (key
// entry in the key-assignment dialog, macro recording): one capture at a time, decoded by
// input::InputCapture from the desktop-wide source where the session has one, else from the
// program's own windows (CreateCaptureSource).
//
// Threads: Start and Stop on the UI thread. The source may report on its own thread; every
// record is handed to the UI thread before the handler sees it, in the order captured. A record
// still on its way when Stop (or a new Start) runs is dropped, so a handler never hears of its
// capture once it was stopped, and may stop it from within.
class WindowCapture {
  public:
    WindowCapture() = default;
    ~WindowCapture();
    WindowCapture(const WindowCapture&) = delete;
    WindowCapture& operator=(const WindowCapture&) = delete;

    // The source captures read from, replacing the one made at the first Start (tests hand in
    // their own). Stops a capture that runs.
    void SetSource(std::unique_ptr<platform::RawInputSource> source);

    // Stops a capture that runs, then delivers what `kinds` asks for to `handler`: key strokes
    // only (kind 2 records) or every record. False, with no capture running, when the source
    // cannot start.
    bool Start(pages::CaptureKinds kinds, pages::CaptureHandler handler);
    // Stops the capture; harmless when none runs.
    void Stop();
    bool IsRunning() const { return m_handler != nullptr; }

  private:
    PeliskUI::CrossThreadQueue m_context;  // UI thread: the records handed over run there
    // Declared before the capture that reads from it, so it is destroyed after it.
    std::unique_ptr<platform::RawInputSource> m_source;
    std::unique_ptr<input::InputCapture> m_capture;
    pages::CaptureHandler m_handler;
    uint64_t m_generation = 0;  // counts the captures started and stopped
};

}  // namespace views
