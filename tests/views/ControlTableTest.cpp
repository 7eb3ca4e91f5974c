// Layout tables: typed creation of every row with its text, tooltip and state; placement by edge
// formulas and placers at any client size; a row the layer cannot make (or makes as another
// class) is skipped and never handed out.
#include <gtest/gtest.h>

#include <QApplication>

#include "RecordingWindow.h"
#include "i18n/Language.h"
#include "i18n/LanguageFile.h"
#include "views/pages/ControlTable.h"
#include "views/peliskui/CImageButton.h"
#include "views/peliskui/MButton.h"
#include "views/peliskui/MPicture.h"
#include "views/peliskui/MTabLayout.h"
#include "views/peliskui/MText.h"

using namespace PeliskUI;
using namespace pages::layout;

namespace fake {

// A class whose kind name the layer knows ("MButton") but makes as another class.
class MButton : public PeliskUI::MButton {
    Q_OBJECT
  public:
    using PeliskUI::MButton::MButton;
};

// A class the layer has no kind for.
class Gauge : public PeliskUI::MControl {
    Q_OBJECT
  public:
    using PeliskUI::MControl::MControl;
};

}  // namespace fake

namespace {

QString Text(int key) {
    return QString::fromStdU16String(i18n::LoadText(key));
}

class ControlTables : public testing::Test {
  protected:
    void SetUp() override { i18n::SetCurrentLanguage(i18n::kEnglish); }
};

TEST(Coordinates, EdgeFormulasFollowTheClientRectangle) {
    struct Case {
        pages::Coord coord;
        int at1121x780;
        int at1400x900;
    };
    const Case cases[] = {
        {25, 25, 25},
        {R, 1121, 1400},
        {R - 50, 1071, 1350},
        {R + 4, 1125, 1404},
        {B - 50, 730, 850},
        {W / 2 - 190, 370, 510},
        {W / 2 + 210, 770, 910},
        {H / 2 - 100, 290, 350},
        {W / 3, 373, 466},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.coord.Resolve({0, 0, 1121, 780}), c.at1121x780);
        EXPECT_EQ(c.coord.Resolve({0, 0, 1400, 900}), c.at1400x900);
    }
    // Width and height are measured, right and bottom are edges: they differ off the origin.
    const MRect moved{100, 50, 600, 450};
    EXPECT_EQ((R - 10).Resolve(moved), 590);
    EXPECT_EQ((W - 10).Resolve(moved), 490);
    EXPECT_EQ((B - 10).Resolve(moved), 440);
    EXPECT_EQ((H - 10).Resolve(moved), 390);
}

TEST_F(ControlTables, CreatesEveryRowTypedWithItsTextsAndState) {
    pages::ControlTable table;
    std::vector<std::string> setups;
    table.Area<MPicture>(30, pages::WholeClient()).Setup([&](MPicture& picture) {
        picture.SetShowMode(2, 4);
        setups.push_back("picture");
    });
    table.Control<MButton>(88, {R - 640, 55, R - 540, 85}).Text(22).Setup([&](MButton& button) {
        setups.push_back("button " + button.GetTitle().toStdString());
    });
    table.Control<CImageButton>(36, {R - 50, 10, R - 30, 30}).Tooltip(5);
    table.Area<MText>(35, {W / 2 - 150, 5, W / 2 + 200, 35}).Title(QStringLiteral("Varneth"));
    table.Control<MButton>(89).Hidden().Disabled();

    RecordingWindow window;
    int created = 0;
    window.build = [&](RecordingWindow& w) { created = table.CreateAll(w); };
    ASSERT_TRUE(window.CreateShown());
    EXPECT_EQ(created, 5);
    EXPECT_EQ(table.CreateAll(window), 0) << "a second run makes nothing twice";
    EXPECT_EQ(window.Controls().size(), 5u);
    // The set-up ran on the typed control, after its title was set.
    EXPECT_EQ(setups, (std::vector<std::string>{"picture", "button " + Text(22).toStdString()}));

    ASSERT_NE(table.Get<MPicture>(30), nullptr);
    EXPECT_EQ(table.Get<MPicture>(30)->GetShowMode(), 2);
    EXPECT_FALSE(table.Get(30)->Notifies()) << "areas never report";
    EXPECT_EQ(table.Get<MButton>(88)->GetTitle(), Text(22));
    EXPECT_TRUE(table.Get(88)->Notifies());
    EXPECT_EQ(table.Get(36)->GetTooltip(), Text(5));
    EXPECT_EQ(table.Get<MText>(35)->GetTitle(), QStringLiteral("Varneth"));
    EXPECT_FALSE(table.Get(89)->GetVisible());
    EXPECT_FALSE(table.Get(89)->GetEnabled());
    EXPECT_EQ(table.Get(88), window.GetControl(88));
    // Looked up as another class or by an identifier without a row: null, never a wrong cast.
    EXPECT_EQ(table.Get<MText>(88), nullptr);
    EXPECT_EQ(table.Get(999), nullptr);

    // A click on a control row reaches the window.
    table.Get(88)->Click();
    ASSERT_EQ(window.events.size(), 1u);
    EXPECT_EQ(window.events[0].id, 88);
}

TEST_F(ControlTables, PlacesRowsAtEveryClientSizeAndSkipsWhatIsGone) {
    pages::ControlTable table;
    table.Area<MPicture>(30, pages::WholeClient());
    table.Control<MButton>(88, {R - 640, 55, R - 540, 85});
    table.Area<MPicture>(52, pages::NaturalSizeCentred(20)).Setup([](MPicture& mouse) {
        mouse.SetImage(QStringLiteral("device\\img_mouse.png"));
    });
    table.Area<MPicture>(86, pages::NaturalSize(640, 150)).Setup([](MPicture& mouse) {
        mouse.SetImage(QStringLiteral("device\\img_mouse.png"));
    });
    table.Area<MText>(33);  // never placed
    table.Control<MButton>(90, pages::Placement([](const pages::PlaceContext& context) {
                               const int gap = int(20 * context.scale);
                               return MRect{80 + gap, 480, 160 + gap, 508};
                           }));

    RecordingWindow window;
    window.build = [&](RecordingWindow& w) { table.CreateAll(w); };
    ASSERT_TRUE(window.CreateShown());
    const QSize mouse = table.Get<MPicture>(52)->GetImageSize();
    ASSERT_FALSE(mouse.isEmpty());
    for (const QSize size : {QSize(1121, 780), QSize(1400, 900)}) {
        const int w = size.width();
        const int h = size.height();
        table.PlaceAll({0, 0, w, h}, float(h) / 780.0f);
        EXPECT_EQ(table.Get(30)->GetRect(), (MRect{0, 0, w, h}));
        EXPECT_EQ(table.Get(88)->GetRect(), (MRect{w - 640, 55, w - 540, 85}));
        const int left = (w - mouse.width()) / 2;
        const int top = (h - mouse.height()) / 2 + 20;
        EXPECT_EQ(table.Get(52)->GetRect(),
                  (MRect{left, top, left + mouse.width(), top + mouse.height()}));
        EXPECT_EQ(table.Get(86)->GetRect(),
                  (MRect{640, 150, 640 + mouse.width(), 150 + mouse.height()}));
        EXPECT_EQ(table.Get(33)->GetRect(), MRect{});
        const int gap = int(20 * (float(h) / 780.0f));
        EXPECT_EQ(table.Get(90)->GetRect(), (MRect{80 + gap, 480, 160 + gap, 508}));
    }

    delete table.Get(88);
    EXPECT_EQ(table.Get(88), nullptr);
    table.PlaceAll({0, 0, 900, 700}, 1.0f);  // the gone control is skipped
    EXPECT_EQ(table.Get(30)->GetRect(), (MRect{0, 0, 900, 700}));
}

TEST_F(ControlTables, RowsOnAPageSitInItsContainerInWindowCoordinates) {
    pages::ControlTable frame;
    frame.Control<MTabLayout>(46, {1, 110, R - 1, B - 50});
    pages::ControlTable page;
    page.Control<MButton>(98, {R - 76, 167, R - 60, 183});

    RecordingWindow window;
    window.build = [&](RecordingWindow& w) {
        frame.CreateAll(w);
        page.CreateAll(*frame.Get<MTabLayout>(46));
    };
    ASSERT_TRUE(window.CreateShown());
    frame.PlaceAll(window.GetClientRect(), 1.0f);
    page.PlaceAll(window.GetClientRect(), 1.0f);
    MControl* button = page.Get(98);
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->parentWidget(), frame.Get(46));
    EXPECT_EQ(QRect(button->mapTo(window.GetSafeHwnd(), QPoint()), button->size()),
              QRect(600 - 76, 167, 16, 16));

    // A page container that belongs to no window makes nothing.
    MTabLayout loose;
    pages::ControlTable orphan;
    orphan.Control<MButton>(5);
    EXPECT_EQ(orphan.CreateAll(loose), 0);
    EXPECT_EQ(orphan.Get(5), nullptr);
}

// A kind the layer cannot make, or makes as another class than the row's, is logged and
// skipped; the rest of the table is made.
TEST_F(ControlTables, RowsTheLayerCannotMakeAreSkipped) {
    pages::ControlTable table;
    table.Control<fake::Gauge>(1, {0, 0, 10, 10});
    table.Control<fake::MButton>(2, {0, 0, 10, 10});
    table.Control<MButton>(3, {0, 0, 10, 10});

    RecordingWindow window;
    int created = 0;
    window.build = [&](RecordingWindow& w) { created = table.CreateAll(w); };
    ASSERT_TRUE(window.CreateShown());
    EXPECT_EQ(created, 1);
    EXPECT_EQ(table.Get(1), nullptr);
    EXPECT_EQ(table.Get(2), nullptr);
    EXPECT_EQ(window.GetControl(2), nullptr) << "the wrong class was not kept";
    EXPECT_NE(table.Get<MButton>(3), nullptr);
    table.PlaceAll(window.GetClientRect(), 1.0f);

    EXPECT_EQ(pages::Create<fake::MButton>(window, nullptr, 7), nullptr);
    auto* made = pages::Create<MButton>(window, nullptr, 8, {true, QStringLiteral("OK")});
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->GetTitle(), QStringLiteral("OK"));
    EXPECT_EQ(made->Kind(), QStringLiteral("MButton"));
}

}  // namespace

#include "ControlTableTest.moc"
