#pragma once

#include <span>
#include <string>
#include <vector>

namespace i18n {

// Where a text goes on a control: its title, its tooltip, or entry `item` (counted from 0) of a
// list control (tab strip, drop-down list, button picture).
struct TextSlot {
    enum Kind { kTitle, kTooltip, kItem };
    Kind kind = kTitle;
    int item = 0;

    constexpr bool operator==(const TextSlot&) const = default;
};
constexpr TextSlot TitleSlot() {
    return {TextSlot::kTitle, 0};
}
constexpr TextSlot TooltipSlot() {
    return {TextSlot::kTooltip, 0};
}
constexpr TextSlot ItemSlot(int item) {
    return {TextSlot::kItem, item};
}

// One text the language switch sets again: control `control` gets, in `slot`, text `key` of the
// current language file (none when `key` is 0) followed directly by `suffix`. A title that is not
// from the language file is a row with key 0 and the title as its suffix.
struct WindowTextRow {
    int control = 0;
    TextSlot slot;
    int key = 0;
    const char16_t* suffix = u"";
};

// A row with its text in the current language.
struct WindowText {
    int control = 0;
    TextSlot slot;
    std::u16string text;

    bool operator==(const WindowText&) const = default;
};

// The texts of `rows` in the current language, in row order. A key missing from the language
// file gives its suffix alone (an empty text when there is none).
std::vector<WindowText> ResolveWindowTexts(std::span<const WindowTextRow> rows);

// The frame's and the home page's rows: the banner text, the title, the tab captions, the profile
// bar and the tooltips of the close and minimise buttons. The device-state indicator's status text
// follows the connection state and is set by the window itself.
//
// Every page keeps its own rows beside its code and hands them to the window (see
// views/MainWindowPage.h), so the pages never share one list.
std::span<const WindowTextRow> FrameTextRows();

}  // namespace i18n
