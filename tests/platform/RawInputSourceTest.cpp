/*
 * Tests the X11 raw input source without a running X server. One test covers the static
 * KeyNameForKeysyms, which maps a key's two keysyms to a shown name. The others check what
 * CreateRawInputSource offers depending on DISPLAY. A log sink that collects lines into g_log, and
 * a class that sets an environment variable for its lifetime, let the tests control the
 * environment and count the log messages.
 */
#include <gtest/gtest.h>

#include <X11/X.h>
#include <X11/keysym.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "base/Log.h"
#include "base/Utf.h"
#include "platform/RawInputSource.h"
#include "platform/X11RawInputSource.h"

namespace {

using platform::X11RawInputSource;

// Filled by CaptureLog while it is installed as the log sink. The test clears it before installing
// the sink.
std::vector<std::string> g_log;

void CaptureLog(std::string_view line) {
    g_log.emplace_back(line);
}

// Sets an environment variable (nullopt: unsets it) while it lives.
class ScopedVariable {
  public:
    // The old value is kept only if the variable was set. That way the destructor restores either
    // that value or the unset state.
    ScopedVariable(const char* name, const std::optional<std::string>& value) : m_name(name) {
        if (const char* old = std::getenv(name)) {
            m_old = old;
        }
        Set(value);
    }
    ~ScopedVariable() { Set(m_old); }

  private:
    void Set(const std::optional<std::string>& value) {
        if (value) {
            setenv(m_name, value->c_str(), 1);
        } else {
            unsetenv(m_name);
        }
    }
    // Not owned: the name must outlive the object. Here the names are string literals.
    const char* m_name;
    std::optional<std::string> m_old;
};

TEST(X11KeyName, KeysAreNamedLikeTheWindowsKeyNames) {
    struct Case {
        unsigned long base;
        unsigned long shifted;
        std::string name;
    };
    // Each case gives the first-level and second-level keysym of a key. An empty expected name
    // means the function returns nothing the caller could show.
    const Case cases[] = {
        // Character keys: the character of the first level, in upper case.
        {XK_a, XK_A, "A"},
        {XK_q, XK_Q, "Q"},
        {XK_1, XK_exclam, "1"},
        {XK_semicolon, XK_colon, ";"},
        {XK_less, XK_greater, "<"},
        {XK_udiaeresis, XK_Udiaeresis, "\u00DC"},
        {XK_ssharp, XK_question, "\u00DF"},
        {XK_eacute, XK_2, "\u00C9"},
        {0x1000430, 0x1000410, "\u0410"},     // Cyrillic a as a Unicode keysym
        {0x1000436, NoSymbol, "\u0416"},      // upper case without a second level
        {0x101F600, NoSymbol, "\U0001F600"},  // outside the basic plane
        {XK_dead_circumflex, XK_degree, "^"},
        {XK_dead_acute, XK_dead_grave, "\u00B4"},
        // Keys of their own.
        {XK_Return, NoSymbol, "Enter"},
        {XK_BackSpace, XK_BackSpace, "Backspace"},
        {XK_Tab, XK_ISO_Left_Tab, "Tab"},
        {XK_Escape, NoSymbol, "Esc"},
        {XK_space, NoSymbol, "Space"},
        {XK_Prior, NoSymbol, "Page Up"},
        {XK_Next, NoSymbol, "Page Down"},
        {XK_Right, NoSymbol, "Right"},
        {XK_F5, NoSymbol, "F5"},
        {XK_F12, NoSymbol, "F12"},
        {XK_F24, NoSymbol, "F24"},
        {XK_Caps_Lock, NoSymbol, "Caps Lock"},
        {XK_Control_R, NoSymbol, "Right Ctrl"},
        // Keypad keys by their Num Lock level, whichever level holds it.
        {XK_KP_End, XK_KP_1, "Num 1"},
        {XK_KP_Insert, XK_KP_0, "Num 0"},
        {XK_KP_9, XK_KP_Prior, "Num 9"},
        {XK_KP_Delete, XK_KP_Decimal, "Num Del"},
        {XK_KP_Delete, XK_KP_Separator, "Num Del"},
        {XK_KP_Add, XK_KP_Add, "Num +"},
        {XK_KP_Divide, NoSymbol, "Num /"},
        {XK_KP_Enter, NoSymbol, "Num Enter"},
        // Nothing the caller could show: it uses its own name.
        {NoSymbol, NoSymbol, ""},
        {NoSymbol, XK_A, ""},
        {XK_Cyrillic_a, XK_Cyrillic_A, ""},  // an older national keysym
        {0x1008FF13, NoSymbol, ""},          // a multimedia key
        {0x100000A, NoSymbol, ""},           // a control character
        {0x100D800, NoSymbol, ""},           // a surrogate
        {0x100FFFF, NoSymbol, ""},           // a non-character
        {XK_KP_Home, XK_KP_Home, ""},
    };
    // SCOPED_TRACE tags a failure with the keysym pair as decimal numbers. The function returns
    // UTF-16, so the result is converted to UTF-8 before it is compared.
    for (const Case& c : cases) {
        SCOPED_TRACE("keysyms " + std::to_string(c.base) + ", " + std::to_string(c.shifted));
        EXPECT_EQ(base::Utf16ToUtf8(X11RawInputSource::KeyNameForKeysyms(c.base, c.shifted)),
                  c.name);
    }
}

// This imitates a Wayland session with no X display. The source is created three times and an X11
// source once more, but exactly one log line may come out of all of them.
TEST(RawInputSource, WithoutAnXDisplayTheSourceIsNotAvailableAndTheLogSaysSoOnce) {
    ScopedVariable display("DISPLAY", std::nullopt);
    ScopedVariable wayland("WAYLAND_DISPLAY", "wayland-0");
    g_log.clear();
    base::SetLogSink(&CaptureLog);
    for (int i = 0; i < 3; ++i) {
        std::unique_ptr<platform::RawInputSource> source = platform::CreateRawInputSource();
        ASSERT_TRUE(source);
        EXPECT_FALSE(source->Available());
        bool called = false;
        // Start must fail, and the callback must never run.
        EXPECT_FALSE(source->Start([&called](const platform::RawInputEvent&) { called = true; }));
        source->Stop();
        EXPECT_FALSE(called);
    }
    // Nor can an X11 source capture without a display to open.
    X11RawInputSource x11;
    EXPECT_FALSE(x11.Available());
    EXPECT_FALSE(x11.Start([](const platform::RawInputEvent&) {}));
    // The sink is removed before the ASSERT, so a failed assertion does not leave g_log installed
    // for later tests.
    base::SetLogSink(nullptr);
    ASSERT_EQ(g_log.size(), 1u);
    EXPECT_EQ(g_log[0],
              "Key capture outside the program's window is not available: this Wayland session "
              "offers no X display (DISPLAY is not set). Keys and clicks are captured in the "
              "program's own window only.");
}

TEST(RawInputSource, WithAnXDisplayTheDesktopSourceIsOffered) {
    // Only DISPLAY is set here. The test expects the X11 source, and Available() true for it.
    ScopedVariable display("DISPLAY", ":12345");
    const std::unique_ptr<platform::RawInputSource> source = platform::CreateRawInputSource();
    EXPECT_TRUE(source->Available());
    // The dynamic_cast is what proves the factory chose the X11 source.
    EXPECT_NE(dynamic_cast<X11RawInputSource*>(source.get()), nullptr);
}

}  // namespace
