/*
 * Runs one input capture at a time for the window, making the raw source and the decoder only when
 * first needed. Each Start or Stop raises m_generation. Every record is tagged with the generation
 * of the capture that caught it and posted to the UI thread through m_context. A posted record
 * whose generation is no longer current is dropped there. With keyboard-only capture, records of
 * any other kind are filtered out before posting.
 */
#include "views/WindowCapture.h"

#include <QMetaObject>
#include <utility>

#include "views/WindowInputSource.h"

namespace views {

WindowCapture::~WindowCapture() {
    Stop();
}

// The decoder was built on the old source, so it is destroyed before the source is replaced; the
// next Start builds a new one on the new source.
void WindowCapture::SetSource(std::unique_ptr<platform::RawInputSource> source) {
    Stop();
    m_capture.reset();
    m_source = std::move(source);
}

bool WindowCapture::Start(pages::CaptureKinds kinds, pages::CaptureHandler handler) {
    Stop();
    if (!handler) {
        return false;
    }
    if (!m_source) {
        m_source = CreateCaptureSource();
    }
    if (!m_capture) {
        m_capture = std::make_unique<input::InputCapture>(*m_source);
    }
    // For example, a capture started as generation 3 and then stopped moves the counter to 4, so a
    // record still queued with 3 is dropped.
    const uint64_t generation = ++m_generation;
    m_handler = std::move(handler);
    const bool keysOnly = kinds == pages::CaptureKinds::kKeyboard;
    // Runs where the source reports; touches nothing but the values it holds and the context.
    const auto deliver = [this, generation, keysOnly](const input::CapturedInput& captured) {
        if (keysOnly && captured.kind != input::CapturedInput::kKeyboard) {
            return;
        }
        m_context.Post([this, generation, captured] {
            if (generation != m_generation || !m_handler) {
                return;  // stopped (or replaced) since it was captured
            }
            // A copy is called because the handler may call Stop, which clears m_handler while it
            // runs.
            const pages::CaptureHandler handler = m_handler;  // it may stop the capture
            handler(captured);
        });
    };
    // On a failed start the generation is raised so that nothing posted by the attempt is ever
    // delivered.
    if (!m_capture->Start(deliver)) {
        m_handler = nullptr;
        ++m_generation;
        return false;
    }
    return true;
}

void WindowCapture::Stop() {
    if (m_capture) {
        m_capture->Stop();
    }
    ++m_generation;
    m_handler = nullptr;
}

}  // namespace views
