// The language switch's texts as data: each row's text in the current language, followed by
// its suffix; a fixed title is a row without a key.
#include <gtest/gtest.h>

#include "i18n/Language.h"
#include "i18n/LanguageFile.h"
#include "i18n/WindowTexts.h"

namespace {

class WindowTexts : public testing::Test {
  protected:
    void TearDown() override { i18n::SetCurrentLanguage(i18n::kChinese); }
};

TEST_F(WindowTexts, RowsResolveToTheCurrentLanguageWithTheirSuffix) {
    const i18n::WindowTextRow rows[] = {
        {101, i18n::TitleSlot(), 261, u"1"},
        {35, i18n::TitleSlot(), 0, u"Varneth"},
        {45, i18n::ItemSlot(2), 73},
        {98, i18n::TooltipSlot(), 99999},  // no such key
    };
    for (int language : {i18n::kRussian, i18n::kEnglish, i18n::kChinese}) {
        SCOPED_TRACE(language);
        i18n::SetCurrentLanguage(language);
        const std::vector<i18n::WindowText> expected = {
            {101, i18n::TitleSlot(), i18n::LoadText(261) + u"1"},
            {35, i18n::TitleSlot(), u"Varneth"},
            {45, i18n::ItemSlot(2), i18n::LoadText(73)},
            {98, i18n::TooltipSlot(), u""},
        };
        ASSERT_FALSE(i18n::LoadText(261).empty());
        EXPECT_EQ(i18n::ResolveWindowTexts(rows), expected);
    }
    // Without a language file only the suffixes remain.
    i18n::SetCurrentLanguage(1031);
    const std::vector<i18n::WindowText> bare = i18n::ResolveWindowTexts(rows);
    EXPECT_EQ(bare[0].text, u"1");
    EXPECT_EQ(bare[2].text, u"");
}

// Every row of the frame names a text the three language files have.
TEST_F(WindowTexts, TheFrameRowsNameTextsOfEveryLanguage) {
    for (int language : {i18n::kRussian, i18n::kEnglish, i18n::kChinese}) {
        i18n::SetCurrentLanguage(language);
        for (const i18n::WindowText& text : i18n::ResolveWindowTexts(i18n::FrameTextRows())) {
            EXPECT_FALSE(text.text.empty()) << language << " control " << text.control;
        }
    }
}

}  // namespace
