/*
 * Each Start stops the source, clears the held keys, and forwards every decoded event to the
 * callback.
 */
#include "input/InputCapture.h"

#include <utility>

namespace input {

bool InputCapture::Start(Callback callback) {
    m_source.Stop();
    m_decoder.Reset();
    return m_source.Start(
        [this, callback = std::move(callback)](const platform::RawInputEvent& event) {
            callback(m_decoder.Decode(event));
        });
}

}  // namespace input
