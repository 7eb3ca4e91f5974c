/*
 * Turns language-switch rows into finished texts and holds the frame's own rows.
 * ResolveWindowTexts looks up each row's key in the current language file, appends the row's
 * suffix and keeps the rows in order.
 */
#include "i18n/WindowTexts.h"

#include "i18n/LanguageFile.h"

namespace i18n {

namespace {

// Control identifiers of the frame and the home page (the window's own table names them too).
constexpr int kTitle = 35;
constexpr int kClose = 36;
constexpr int kMinimise = 37;
constexpr int kTabStrip = 45;
constexpr int kBannerText = 54;

// The title row has key 0, so its text is its suffix alone and does not change with the language.
constexpr WindowTextRow kFrameRows[] = {
    {kBannerText, TitleSlot(), 57}, {kTitle, TitleSlot(), 0, u"Varneth"},
    {kTabStrip, ItemSlot(0), 71},   {kTabStrip, ItemSlot(1), 72},
    {kTabStrip, ItemSlot(2), 73},   {kTabStrip, ItemSlot(3), 74},
    {kTabStrip, ItemSlot(4), 76},   {88, TitleSlot(), 22},
    {89, TitleSlot(), 21},          {90, TitleSlot(), 112},
    {91, TitleSlot(), 113},         {92, TitleSlot(), 114},
    {kClose, TooltipSlot(), 5},     {kMinimise, TooltipSlot(), 6},
};

}  // namespace

std::vector<WindowText> ResolveWindowTexts(std::span<const WindowTextRow> rows) {
    std::vector<WindowText> texts;
    texts.reserve(rows.size());
    for (const WindowTextRow& row : rows) {
        // Key 0 skips the lookup. A key missing from the file also gives empty text, so the result
        // is then just the suffix.
        std::u16string text = row.key != 0 ? LoadText(row.key) : std::u16string();
        if (row.suffix) {
            text += row.suffix;
        }
        texts.push_back({row.control, row.slot, std::move(text)});
    }
    return texts;
}

std::span<const WindowTextRow> FrameTextRows() {
    return kFrameRows;
}

}  // namespace i18n
