// The key page in the main window with faked page services: its controls where its layout table
// puts them, the functions chosen in its lists (stored at once, or through the key-assignment
// dialog), the profile selector, the response time, and the page shown again from the store
// after every choice and store change.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "FakePageServices.h"
#include "app/DeviceCommand.h"
#include "app/StoreChange.h"
#include "i18n/Language.h"
#include "i18n/LanguageFile.h"
#include "views/DeviceMainDlg.h"
#include "views/KeyPage.h"
#include "views/peliskui/CRoundArea.h"
#include "views/peliskui/MComboBox.h"
#include "views/peliskui/MEvent.h"
#include "views/peliskui/MPicture.h"
#include "views/peliskui/MText.h"
#include "views/peliskui/MouseCtrl.h"
#include "views/peliskui/NumberEdit.h"
#include "views/peliskui/Theme.h"

using namespace PeliskUI;

namespace {

// Loads the string for a key in the language set at the moment of the call, so expected texts
// follow each SetCurrentLanguage in the tests.
QString Text(int key) {
    return QString::fromStdU16String(i18n::LoadText(key));
}

// The key dialog answered from the test: `onDialog` may store what the user would choose.
class DialogServices : public FakePageServices {
  public:
    std::function<void(const pages::KeyDialogRequest&)> onDialog;

    // The base records the request and returns keyDialogAnswer, which is kEndCancel unless a test
    // changes it; `onDialog` then runs before that answer goes back, so a mapping it stores is
    // already in the database when the page reads it.
    int RunKeyDialog(const pages::KeyDialogRequest& request) override {
        const int answer = FakePageServices::RunKeyDialog(request);
        if (onDialog) {
            onDialog(request);
        }
        return answer;
    }
};

// The buttons of the page's rows.
constexpr int kKeyCodes[] = {1, 2, 3, 4, 5, 7, 8};
// The default function caption of each row.
constexpr int kDefaultCaptions[] = {121, 122, 123, 124, 125, 127, 128};
// The list entry each row selects by default, as an index into the 18 entries checked below; for
// example, row 1 (button 2) selects index 2, whose caption is 122, while row 2 (button 3) selects
// index 1, caption 123.
constexpr int kDefaultIndex[] = {0, 2, 1, 3, 4, 5, 6};

class KeyPageTest : public testing::Test {
  protected:
    // The services are set before Create, and deferral stays off, so every page is built and
    // filled from this fake store during Create.
    void SetUp() override {
        i18n::SetCurrentLanguage(i18n::kEnglish);
        window.SetPageServices(&services);
        ASSERT_TRUE(window.Create(nullptr, QStringLiteral("Varneth software"), 0x96000000u, 0,
                                  {0, 0, 1121, 780}));
        window.GetSafeHwnd()->show();
    }
    // The language is global, so it is put back after each test; a test that switches it would
    // otherwise change the texts the next test expects.
    void TearDown() override { i18n::SetCurrentLanguage(i18n::kEnglish); }

    // A missing control is reported as a failure but null is still returned, so callers that go on
    // to use it ASSERT first.
    template <class T = MControl>
    T* Control(int id) {
        T* control = window.GetControlAs<T>(id);
        EXPECT_NE(control, nullptr) << id;
        return control;
    }
    MComboBox* List(int row) { return Control<MComboBox>(KeyPage::ListId(row)); }
    MouseCtrl* Picture() { return Control<MouseCtrl>(KeyPage::kButtonPicture); }
    // Reads the mapping of one button straight from the store; nullopt means the profile holds no
    // row for that button, which is how the tests tell that nothing was written.
    std::optional<store::KeyMapping> Stored(int keyCode, int profile = 1) {
        store::KeyMapping mapping;
        if (!services.Store().GetKeyMapping(profile, keyCode, mapping)) {
            return std::nullopt;
        }
        return mapping;
    }
    // Writes a mapping past the page; the page shows it only after a store notice or a reload it
    // starts itself. An ASSERT here ends only this helper, not the calling test.
    void Store(int keyCode, int type, int value, std::u16string desc, int profile = 1) {
        store::KeyMapping mapping;
        mapping.profile = profile;
        mapping.key_code = keyCode;
        mapping.macro_type = type;
        mapping.macro_value = value;
        mapping.macro_desc = std::move(desc);
        ASSERT_NE(services.Store().SaveKeyMapping(mapping), 0);
    }
    // What row `row` shows: its list's selected entry and shown text, and its callout.
    void ExpectRow(int row, int index, const QString& text) {
        // The list's selection, the list's title and the picture's callout for the same row must
        // all agree.
        EXPECT_EQ(List(row)->GetCurSel(), index) << "row " << row;
        EXPECT_EQ(List(row)->GetTitle(), text) << "row " << row;
        EXPECT_EQ(Picture()->GetItemText(row), text) << "row " << row;
    }
    // Passing a row skips it, for the one row a test has changed; -1 checks all seven.
    void ExpectDefaults(int except = -1) {
        for (int row = 0; row < KeyPage::kRows; ++row) {
            if (row != except) {
                ExpectRow(row, kDefaultIndex[row], Text(kDefaultCaptions[row]));
            }
        }
    }

    DialogServices services;
    DeviceMainDlg window{nullptr};
};

TEST_F(KeyPageTest, ControlsWhereTheLayoutTablePutsThem) {
    struct Row {
        int id;
        const QMetaObject* kind;
        MRect rect;
    };
    // The client is 1121 x 780: R = 1121, B = 780.
    std::vector<Row> rows = {
        {57, &CRoundArea::staticMetaObject, {20, 120, 1101, 720}},
        {58, &CRoundArea::staticMetaObject, {40, 140, 420, 700}},
        {59, &MText::staticMetaObject, {80, 160, 200, 200}},
        {60, &MComboBox::staticMetaObject, {200, 160, 380, 200}},
        {83, &CRoundArea::staticMetaObject, {80, 630, 380, 670}},
        {84, &MText::staticMetaObject, {90, 630, 260, 670}},
        {85, &NumberEdit::staticMetaObject, {265, 635, 360, 665}},
        {87, &MouseCtrl::staticMetaObject, {470, 150, 1070, 530}},
    };
    // Each row has a label and a list, ids 61 + 2r and 62 + 2r, 40 high and 45 apart; row 6 gives
    // top 500, label 73 at {80, 500, 110, 540} and list 74 at {110, 500, 380, 540}.
    for (int row = 0; row < 7; ++row) {
        const int top = 230 + 45 * row;
        rows.push_back({61 + 2 * row, &MText::staticMetaObject, {80, top, 110, top + 40}});
        rows.push_back({62 + 2 * row, &MComboBox::staticMetaObject, {110, top, 380, top + 40}});
    }
    for (const Row& row : rows) {
        MControl* control = Control(row.id);
        ASSERT_NE(control, nullptr);
        // cast yields null unless the control is of that class or derives from it.
        EXPECT_TRUE(row.kind->cast(control)) << row.id;
        EXPECT_EQ(control->GetRect(), row.rect) << row.id;
        EXPECT_EQ(control->parentWidget(), window.GetControl(DeviceMainDlg::kKeyPage)) << row.id;
    }
    // The mouse picture at its own size, its corner at (640, 150).
    auto* mouse = Control<MPicture>(86);
    // A non-empty image size keeps the next check from passing for a zero-sized rect.
    ASSERT_FALSE(mouse->GetImageSize().isEmpty());
    EXPECT_EQ(mouse->GetRect(), (MRect{640, 150, 640 + mouse->GetImageSize().width(),
                                       150 + mouse->GetImageSize().height()}));
    // Only the right and bottom edges follow the window.
    window.GetSafeHwnd()->resize(1400, 900);
    // The client grows by 279 in width and 120 in height: 57 stretches both edges, 1101 to 1380
    // and 720 to 840; 58 stretches only its bottom; 83 and 85 move down 120 and keep their size;
    // 87 does not move. QTRY polls because the rects change only once the resize has been handled.
    QTRY_COMPARE(Control(57)->GetRect(), (MRect{20, 120, 1380, 840}));
    EXPECT_EQ(Control(58)->GetRect(), (MRect{40, 140, 420, 820}));
    EXPECT_EQ(Control(83)->GetRect(), (MRect{80, 750, 380, 790}));
    EXPECT_EQ(Control(85)->GetRect(), (MRect{265, 755, 360, 785}));
    EXPECT_EQ(Control(87)->GetRect(), (MRect{470, 150, 1070, 530}));

    EXPECT_EQ(Control<CRoundArea>(57)->GetColor(), Theme::kPanelOuter);
    EXPECT_EQ(Control<CRoundArea>(58)->GetColor(), Theme::kPanelInner);
    EXPECT_EQ(Control<CRoundArea>(83)->GetColor(), Theme::kPanelOuter);
    EXPECT_EQ(Control<MText>(59)->GetTitle(), Text(101));
    EXPECT_EQ(Control<MText>(59)->GetFontSize(), 18);
    EXPECT_EQ(Control<MText>(84)->GetTitle(), Text(111));
    EXPECT_EQ(Control<MText>(84)->GetFontSize(), 16);
    for (int row = 0; row < 7; ++row) {
        EXPECT_EQ(Control<MText>(KeyPage::LabelId(row))->GetTitle(), QString::number(row + 1));
    }
}

TEST_F(KeyPageTest, ListsHoldTheEighteenFunctionsAndShowTheDefaults) {
    // Each pair is an entry's item data and its caption key. The order is not the data order:
    // index 1 holds data 2 with caption 123, and index 2 holds data 3 with caption 122.
    const int entries[18][2] = {{1, 121},  {2, 123},  {3, 122},  {5, 124},  {6, 125},  {7, 127},
                                {8, 128},  {15, 150}, {16, 151}, {17, 152}, {19, 153}, {20, 154},
                                {21, 155}, {22, 160}, {23, 161}, {24, 162}, {25, 163}, {26, 164}};
    for (int row = 0; row < 7; ++row) {
        MComboBox* list = List(row);
        ASSERT_EQ(list->GetCount(), 18) << row;
        for (int i = 0; i < 18; ++i) {
            EXPECT_EQ(list->GetItemData(i), entries[i][0]) << row << "/" << i;
            EXPECT_EQ(list->GetItemText(i), Text(entries[i][1])) << row << "/" << i;
        }
    }
    ExpectDefaults();
    // The callouts: the button each stands for, where its caption box is, the first selected.
    MouseCtrl* picture = Picture();
    ASSERT_EQ(picture->GetItemCount(), 7);
    // The callouts do not follow kKeyCodes: item 1 stands for button 3 and item 2 for button 2.
    const int buttons[] = {1, 3, 2, 5, 4, 7, 8};
    for (int item = 0; item < 7; ++item) {
        EXPECT_EQ(picture->GetItemButton(item), buttons[item]) << item;
    }
    // Side 0 ends its box at the first point, side 1 starts it at the second.
    EXPECT_EQ(picture->ItemBox(0).right() + 1, 100);
    EXPECT_EQ(picture->ItemBox(0).top() + 13, 50);
    EXPECT_EQ(picture->ItemBox(1).left(), 490);
    EXPECT_EQ(picture->ItemBox(1).top() + 13, 20);
    EXPECT_EQ(picture->ItemBox(4).right() + 1, 100);
    EXPECT_EQ(picture->ItemBox(4).top() + 13, 285);
    EXPECT_EQ(picture->ItemBox(6).left(), 490);
    EXPECT_EQ(picture->GetSelectItem(), 0);
    // The response time as stored (default 8).
    EXPECT_EQ(Control<NumberEdit>(85)->GetEditText(), QStringLiteral("8"));
}

TEST_F(KeyPageTest, AFunctionChosenInAListIsStoredAtOnce) {
    // Index 1 carries data 2 and caption 123, stored below as macro_type 2 and desc "123": the
    // entry's data becomes the type and its caption key, as text, becomes the description.
    List(3)->ChooseItem(1);  // row 3 (button 4), middle click
    const std::optional<store::KeyMapping> stored = Stored(4);
    ASSERT_TRUE(stored.has_value());
    EXPECT_EQ(stored->profile, 1);
    EXPECT_EQ(stored->fn_layer, 0);
    EXPECT_EQ(stored->key_code, 4);
    EXPECT_EQ(stored->macro_type, 2);
    EXPECT_EQ(stored->macro_value, 1);
    EXPECT_EQ(stored->macro_value2, 0);
    EXPECT_EQ(stored->macro_desc, u"123");
    ExpectRow(3, 1, Text(123));
    ExpectDefaults(3);
    EXPECT_TRUE(services.keyDialogs.empty());
    EXPECT_TRUE(services.jobs.empty()) << "nothing reaches the mouse before Apply";

    // Another profile is written when it is the current one.
    services.currentProfile = 3;
    // Index 15 carries data 24 and caption 162, hence type 24 and desc "162" under profile 3, and
    // no row under profile 1.
    List(6)->ChooseItem(15);  // row 6 (button 8), the button's own default
    ASSERT_TRUE(Stored(8, 3).has_value());
    EXPECT_EQ(Stored(8, 3)->macro_type, 24);
    EXPECT_EQ(Stored(8, 3)->macro_desc, u"162");
    EXPECT_FALSE(Stored(8, 1).has_value());
}

TEST_F(KeyPageTest, DialogFunctionsOpenTheDialogAndThePageShowsWhatItStored) {
    struct Case {
        int row;
        int index;
        int type;
    };
    // Each case picks an entry whose data is the type the dialog is opened with: index 13 is type
    // 22, 14 is 23, 16 is 25, 17 is 26.
    const Case cases[] = {{4, 13, 22}, {5, 14, 23}, {1, 16, 25}, {6, 17, 26}};
    for (const Case& c : cases) {
        services.keyDialogs.clear();
        // Cancelled: nothing stored, the row shows its default again.
        List(c.row)->ChooseItem(c.index);
        ASSERT_EQ(services.keyDialogs.size(), 1u) << c.type;
        EXPECT_EQ(services.keyDialogs[0], (pages::KeyDialogRequest{1, kKeyCodes[c.row], c.type}));
        EXPECT_FALSE(Stored(kKeyCodes[c.row]).has_value());
        ExpectDefaults();
    }
    // A dialog that stores: the page shows the stored row at once.
    services.onDialog = [this](const pages::KeyDialogRequest& request) {
        // The answer is still cancel; what the page shows comes from the stored row, not from the
        // answer.
        Store(request.keyCode, 22, 6, u"Shift+ Ctrl + C");
    };
    List(4)->ChooseItem(13);
    ExpectRow(4, 13, QStringLiteral("Shift+ Ctrl + C"));
    services.onDialog = [this](const pages::KeyDialogRequest& request) {
        // A description made of digits is shown as the text with that key, so "177" appears as
        // Text(177).
        Store(request.keyCode, 25, 8, u"177");
    };
    List(1)->ChooseItem(16);
    ExpectRow(1, 16, Text(177));
    EXPECT_TRUE(services.jobs.empty());
}

TEST_F(KeyPageTest, StoreChangesShowTheStoredRows) {
    // Rows exist only for buttons 1 to 5, 7 and 8, so these two writes must leave every row
    // unchanged.
    Store(6, 2, 1, u"123");  // buttons 6 and 9 are not on the page
    Store(9, 2, 1, u"123");
    Store(3, 4, 1, u"126");  // a function the lists do not offer
    Store(7, 23, 2, u"自定义 2");
    window.NotifyStoreChanged(app::StoreChange::kButtons);
    // Type 4 is not in the lists; the row selects index 1 but shows the stored description's text
    // as its title.
    ExpectRow(2, 1, Text(126));
    // Type 23 selects index 14, and the row shows "Custom 2", not the stored description.
    ExpectRow(5, 14, QStringLiteral("Custom 2"));
    ExpectRow(0, 0, Text(121));
    ExpectRow(1, 2, Text(122));
    ExpectRow(3, 3, Text(124));
    ExpectRow(4, 4, Text(125));
    ExpectRow(6, 6, Text(128));
    EXPECT_EQ(Picture()->GetSelectItem(), -1) << "a reload leaves no button selected";
    // A reload alone clears the picture's selection; with kProfileDefaults added, the first button
    // is selected again.
    window.NotifyStoreChanged(app::StoreChange::kButtons | app::StoreChange::kProfileDefaults);
    EXPECT_EQ(Picture()->GetSelectItem(), 0) << "restored defaults select the first button";

    // The current profile's rows only.
    services.currentProfile = 2;
    // Profile 2 has no stored rows, so switching to it shows every default again.
    window.NotifyStoreChanged(app::StoreChange::kButtons);
    ExpectDefaults();
}

TEST_F(KeyPageTest, LeftButtonListFollowsTheLock) {
    EXPECT_FALSE(List(0)->isEnabled()) << "the default profile locks the left button";
    // The lock is a config value read on a kPerformance notice; it enables or disables only row 0.
    ASSERT_TRUE(services.Store().SetConfigValue(1, "leftbtn_lock", u"0"));
    window.NotifyStoreChanged(app::StoreChange::kPerformance);
    EXPECT_TRUE(List(0)->isEnabled());
    ASSERT_TRUE(services.Store().SetConfigValue(1, "leftbtn_lock", u"1"));
    window.NotifyStoreChanged(app::StoreChange::kPerformance);
    EXPECT_FALSE(List(0)->isEnabled());
    for (int row = 1; row < 7; ++row) {
        EXPECT_TRUE(List(row)->isEnabled()) << row;
    }
}

TEST_F(KeyPageTest, ProfileSelectorMakesTheChosenProfileActiveAndReloads) {
    auto* selector = Control<MComboBox>(60);
    ASSERT_EQ(selector->GetCount(), 5);
    // The caption keys of the five profiles; each entry's data is its profile number, 1 to 5.
    const int names[] = {800, 801, 811, 821, 831};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(selector->GetItemText(i), Text(names[i])) << i;
        EXPECT_EQ(selector->GetItemData(i), i + 1) << i;
    }
    EXPECT_EQ(selector->GetCurData(), 1);

    Store(2, 2, 1, u"123", 3);
    // Index 2 is profile 3. While connected, the page sets the current and the active profile and
    // queues one reload without waiting; the rows change only when the reload's notice arrives.
    selector->ChooseItem(2);
    EXPECT_EQ(services.currentProfile, 3);
    EXPECT_EQ(services.Store().GetActiveProfile(), 3);
    EXPECT_EQ(
        services.jobs,
        (std::vector<FakePageServices::Job>{{app::JOB_RELOAD_PROFILE, pages::JobWait::kNoWait}}));
    // The reload's notice shows the profile.
    window.NotifyStoreChanged(app::StoreChange::kProfiles | app::StoreChange::kButtons |
                              app::StoreChange::kPerformance);
    EXPECT_EQ(selector->GetCurData(), 3);
    ExpectRow(1, 1, Text(123));

    // Without a mouse no reload runs: the page shows the chosen profile by itself.
    services.connected = false;
    // QueueJob returns false while disconnected and records nothing, so the job list stays at one
    // and the page reloads by itself, showing profile 1's defaults.
    selector->ChooseItem(0);
    EXPECT_EQ(services.currentProfile, 1);
    EXPECT_EQ(services.Store().GetActiveProfile(), 1);
    EXPECT_EQ(services.jobs.size(), 1u);
    ExpectDefaults();
}

TEST_F(KeyPageTest, ResponseTimeIsHeldToItsRangeAndStoredAtOnce) {
    auto* edit = Control<NumberEdit>(85);
    struct Case {
        const char* typed;
        const char* shown;
        const char* stored;
    };
    const Case cases[] = {
        {"35", "20", "20"}, {"-3", "0", "0"}, {"12", "12", "12"}, {"007", "007", "7"}};
    for (const Case& c : cases) {
        edit->BeginEdit();
        edit->LineEdit()->selectAll();
        QTest::keyClick(edit->LineEdit(), Qt::Key_Delete);
        QTest::keyClicks(edit->LineEdit(), QString::fromLatin1(c.typed));
        QTest::keyClick(edit->LineEdit(), Qt::Key_Return);  // the edit finishes
        EXPECT_EQ(edit->GetEditText(), QString::fromLatin1(c.shown)) << c.typed;
        std::u16string stored;
        services.Store().GetConfigValue(1, "button_respondtime", stored);
        EXPECT_EQ(QString::fromStdU16String(stored), QString::fromLatin1(c.stored)) << c.typed;
    }
    // The step arrows store the value they show.
    edit->SetValue(19);
    // From 19 the first step gives 20 and the second stays at 20, the top of the range; the step
    // down then stores 19.
    edit->Step(+1);
    edit->Step(+1);
    EXPECT_EQ(services.Store().GetConfigInt(1, "button_respondtime"), 20);
    edit->Step(-1);
    EXPECT_EQ(services.Store().GetConfigInt(1, "button_respondtime"), 19);
    EXPECT_TRUE(services.jobs.empty());
    // A profile change shows that profile's value.
    ASSERT_TRUE(services.Store().SetConfigValue(2, "button_respondtime", u"4"));
    services.currentProfile = 2;
    window.NotifyStoreChanged(app::StoreChange::kPerformance);
    // The edit shows profile 2's value only after the notice, read from the now current profile.
    EXPECT_EQ(edit->GetEditText(), QStringLiteral("4"));
}

TEST_F(KeyPageTest, TextsFollowTheLanguage) {
    Store(4, 2, 1, u"123");
    window.NotifyStoreChanged(app::StoreChange::kButtons);
    for (const int language : {i18n::kRussian, i18n::kChinese, i18n::kEnglish}) {
        i18n::SetCurrentLanguage(language);
        window.ApplyTexts();
        EXPECT_EQ(Control<MText>(59)->GetTitle(), Text(101)) << language;
        EXPECT_EQ(Control<MText>(84)->GetTitle(), Text(111)) << language;
        for (int row = 0; row < 7; ++row) {
            EXPECT_EQ(List(row)->GetItemText(13), Text(160)) << language << " row " << row;
            EXPECT_EQ(List(row)->GetItemText(17), Text(164)) << language << " row " << row;
        }
        // Row 3's stored choice keeps its selection, and its text follows the language each time
        // the texts are applied.
        ExpectRow(3, 1, Text(123));
        EXPECT_EQ(Control<MComboBox>(60)->GetItemText(0), Text(800)) << language;
        EXPECT_EQ(Control<MComboBox>(60)->GetTitle(), Text(800)) << language;
    }
}

}  // namespace
