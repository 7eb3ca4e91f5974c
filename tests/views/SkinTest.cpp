// Every skin image the views name is delivered, with the frames its control expects; a missing
// image never breaks a control, which then draws its plain look.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QPainter>

#include "RecordingWindow.h"
#include "support/TempHome.h"
#include "views/peliskui/BatteryCtrl.h"
#include "views/peliskui/CGifPicture.h"
#include "views/peliskui/CIconButton.h"
#include "views/peliskui/CRecordList.h"
#include "views/peliskui/CSwitchButton.h"
#include "views/peliskui/ControlFactory.h"
#include "views/peliskui/DPIControl.h"
#include "views/peliskui/DPISlider.h"
#include "views/peliskui/MComboBox.h"
#include "views/peliskui/MPicture.h"
#include "views/peliskui/MTabCtrl.h"
#include "views/peliskui/MacroList.h"
#include "views/peliskui/Manager.h"
#include "views/peliskui/MouseCtrl.h"

using namespace PeliskUI;

namespace {

// One expected skin image: its name as the views pass it, with its backslash folder separators,
// and the number of equal-width frames laid side by side in it, as given to SkinImage::Load.
struct SkinName {
    const char* name;
    int frames;
};

// The skin images of the main window, the pages, the message box and the wait dialog.
constexpr SkinName kSkins[] = {
    {"background.png", 1},
    {"sysbtn_close.png", 4},
    {"sysbtn_min.png", 4},
    {"icon\\icon_battery_bkg.png", 1},
    {"icon\\icon_batteryvalue.png", 1},
    {"icon\\icon_charge.png", 1},
    {"img_state.png", 4},
    {"img_button.png", 4},
    {"icon\\tab_home.png", 1},
    {"icon\\tab_key.png", 1},
    {"icon\\tab_dpi.png", 1},
    {"icon\\tab_macro.png", 1},
    {"icon\\tab_set.png", 1},
    {"device\\img_mouse.png", 1},
    {"img_area3.png", 1},
    {"img_combobox.png", 4},
    {"img_key_bkg.png", 2},
    {"img_edit.png", 4},
    {"btn_checkbox.png", 8},
    {"btn_radiobox.png", 8},
    {"btn_more.png", 4},
    {"img_area_content.png", 1},
    {"icon\\icon_record.png", 6},
    {"icon\\icon_rec.png", 1},
    {"icon\\icon_stop_rec.png", 1},
    {"img_recorditem_up.png", 4},
    {"img_recorditem_down.png", 4},
    {"bk_prompt.png", 1},
    {"img_help.png", 4},
    {"btn_reset.png", 4},
    {"img_dpi_bar.png", 1},
    {"img_area2.png", 1},
    {"img_btn_addvalue.png", 4},
    {"img_btn_subtract.png", 4},
    {"img_switch_btn_on.png", 4},
    {"img_switch_btn_off.png", 4},
};

// The number of pixels of `widget` that differ from a plain ground it is drawn on.
int DrawnPixels(QWidget* widget) {
    // The widget and its children are rendered onto a flat ground colour, so anything the control
    // paints shows up as a changed pixel; a control that paints nothing gives 0.
    QImage image(widget->size(), QImage::Format_ARGB32);
    // A pixel that still has exactly this colour after rendering counts as untouched, so painting
    // that uses this exact colour would not be counted.
    const QColor ground(1, 2, 3);
    image.fill(ground);
    // QPoint() and QRegion() render the whole widget at the image's origin; without
    // DrawWindowBackground in the flags, the ground stays visible wherever the widget does not
    // paint.
    widget->render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    int drawn = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            // The comparison converts to 0 or 1, so this adds one for each pixel that differs from
            // the ground.
            drawn += image.pixelColor(x, y) != ground;
        }
    }
    return drawn;
}

// Sets up one control of each kind the way the views do, on a window made by `window`.
void BuildEveryKind(RecordingWindow& w) {
    // Layout cursor for placing the controls in rows across the 1000-wide gallery window.
    int x = 10;
    int y = 10;
    // Returns the next rectangle in reading order and moves the cursor past it with a 12-pixel
    // gap; a control that would end beyond x 980 starts a new row at x 10, 130 lower. Example: at
    // x 900, a 100-wide control gives 1000 > 980, so it goes to (10, y + 130), and the cursor then
    // moves to 10 + 100 + 12 = 122.
    const auto next = [&](int width, int height) {
        if (x + width > 980) {
            x = 10;
            y += 130;
        }
        // MRect takes left, top, right and bottom, not a width and a height.
        MRect rect{x, y, x + width, y + height};
        x += width + 12;
        return rect;
    };
    auto* round = w.CreateArea(QStringLiteral("CRoundArea"), 110, next(120, 100), QString());
    (void)round;
    // CreateArea and CreateControl return base pointers; each static_cast relies on the factory
    // building the class that the kind string names.
    auto* picture = static_cast<MPicture*>(
        w.CreateArea(QStringLiteral("MPicture"), 159, next(120, 100), QString()));
    picture->SetImage(QStringLiteral("img_area_content.png"));
    picture->SetShowMode(3, 10);
    w.CreateArea(QStringLiteral("MText"), 95, next(120, 30), QStringLiteral("DPI settings"));
    // Each frame count passed to SetImage here matches that image's entry in kSkins, for example 4
    // for img_button.png and 8 for btn_checkbox.png.
    w.CreateControl(QStringLiteral("MButton"), 88, next(100, 30), QStringLiteral("Apply"))
        ->SetImage(QStringLiteral("img_button.png"), 4);
    w.CreateControl(QStringLiteral("CImageButton"), 36, next(20, 20), QString())
        ->SetImage(QStringLiteral("sysbtn_close.png"), 4);
    w.CreateControl(QStringLiteral("CHelpButton"), 97, next(16, 16), QStringLiteral("help"))
        ->SetImage(QStringLiteral("img_help.png"), 4);
    auto* record = static_cast<CIconButton*>(w.CreateControl(
        QStringLiteral("CIconButton"), 170, next(200, 28), QStringLiteral("Record")));
    record->SetImage(QStringLiteral("img_button.png"), 4);
    record->SetIconImage(QStringLiteral("icon\\icon_rec.png"));
    // Both the radio and the check button are handled through MCheckable, and both are checked so
    // that the checked state is the one drawn.
    auto* radio = static_cast<MCheckable*>(w.CreateControl(
        QStringLiteral("CRadioButton"), 141, next(110, 30), QStringLiteral("Standard")));
    radio->SetImage(QStringLiteral("btn_radiobox.png"), 8);
    radio->SetCheck(true);
    auto* check = static_cast<MCheckable*>(
        w.CreateControl(QStringLiteral("CCheckButton"), 37, next(110, 36), QStringLiteral("Ctrl")));
    check->SetImage(QStringLiteral("btn_checkbox.png"), 8);
    check->SetCheck(true);
    // ColorButtonEx is given no skin image here; it is only checked.
    auto* rate = static_cast<MCheckable*>(w.CreateControl(QStringLiteral("ColorButtonEx"), 117,
                                                          next(80, 28), QStringLiteral("1000Hz")));
    rate->SetCheck(true);
    auto* toggle = static_cast<CSwitchButton*>(
        w.CreateControl(QStringLiteral("CSwitchButton"), 265, next(52, 36), QString()));
    // The switch takes separate on and off strips that share one frame count, 4, as listed in
    // kSkins.
    toggle->SetImage(QStringLiteral("img_switch_btn_on.png"),
                     QStringLiteral("img_switch_btn_off.png"), 4);
    toggle->SetCheck(true);
    auto* combo = static_cast<MComboBox*>(
        w.CreateControl(QStringLiteral("MComboBox"), 60, next(180, 40), QString()));
    combo->SetImage(QStringLiteral("img_combobox.png"), 4);
    // One item is added and then selected, so the combo box has a current entry to show.
    combo->AddItem(QStringLiteral("Profile 1"), 1);
    combo->SetCurSel(0);
    w.CreateControl(QStringLiteral("MEdit"), 182, next(70, 26), QStringLiteral("1"))
        ->SetImage(QStringLiteral("img_edit.png"), 4);
    w.CreateControl(QStringLiteral("NumberEdit"), 85, next(95, 30), QStringLiteral("8"));
    auto* stage = static_cast<DPIControl*>(
        w.CreateControl(QStringLiteral("DPIControl"), 103, next(100, 100), QStringLiteral("DPI3")));
    stage->SetValue(1600);
    stage->SetColor(0xFF0000);
    stage->SetCheck(true);
    auto* slider = static_cast<DPISlider*>(
        w.CreateControl(QStringLiteral("DPISlider"), 107, next(600, 80), QString()));
    slider->SetBarImage(QStringLiteral("img_dpi_bar.png"));
    slider->SetBkImage(QStringLiteral("img_area2.png"));
    slider->SetPos(16);
    auto* strip = static_cast<MTabCtrl*>(
        w.CreateControl(QStringLiteral("MTabCtrl"), 45, next(360, 60), QString()));
    // Both tabs are inserted with no page (nullptr), so only the tab strip itself is drawn.
    strip->InsertItem(1, QStringLiteral("Home"), QStringLiteral("icon\\tab_home.png"), nullptr);
    strip->InsertItem(3, QStringLiteral("Performance"), QStringLiteral("icon\\tab_dpi.png"),
                      nullptr);
    strip->SetSelectItem(0);
    auto* mouse = static_cast<MouseCtrl*>(
        w.CreateArea(QStringLiteral("MouseCtrl"), 87, next(600, 120), QString()));
    mouse->SetImage(QStringLiteral("img_key_bkg.png"), 2);
    // The same callout items and points that the callout test uses for its first two buttons.
    mouse->AddItem(QStringLiteral("Button 1"), 1, 0, {100, 50}, {240, 50});
    mouse->AddItem(QStringLiteral("Button 2"), 3, 1, {350, 20}, {490, 20});
    mouse->SetSelectItem(0);
    auto* battery = static_cast<BatteryCtrl*>(
        w.CreateArea(QStringLiteral("BatteryCtrl"), 40, next(65, 28), QString()));
    battery->SetBatteryIcon(QStringLiteral("icon\\icon_battery_bkg.png"),
                            QStringLiteral("icon\\icon_batteryvalue.png"),
                            QStringLiteral("icon\\icon_charge.png"));
    battery->SetBatteryInfo(64, true);
    w.CreateArea(QStringLiteral("CDeviceState"), 41, next(100, 27), QStringLiteral("Wired"))
        ->SetImage(QStringLiteral("img_state.png"), 4);
    auto* macros = static_cast<MacroList*>(
        w.CreateControl(QStringLiteral("MacroList"), 155, next(300, 110), QString()));
    macros->SetMoreImage(QStringLiteral("btn_more.png"));
    macros->AddItem(QStringLiteral("Custom 1"), 1);
    macros->AddItem(QStringLiteral("Custom 2"), 2);
    macros->SetCurSel(0);
    auto* steps = static_cast<CRecordList*>(
        w.CreateControl(QStringLiteral("CRecordList"), 166, next(360, 110), QString()));
    steps->SetIconImage(QStringLiteral("icon\\icon_record.png"));
    steps->AddRow({QStringLiteral("↓  A"), 2, 65, 1});
    steps->AddRow({QStringLiteral(" -   10 ms"), 1, 10, 2});
    steps->AddRow({QStringLiteral("↑  A"), 3, 65, 3});
    steps->SetCurSel(1);
    // loading.gif is not in kSkins; the first test checks it separately, through CGifPicture.
    auto* gif = static_cast<CGifPicture*>(
        w.CreateArea(QStringLiteral("CGifPicture"), 30, next(100, 100), QString()));
    gif->SetImage(QStringLiteral("loading.gif"));
    gif->SetRunState(true);
    gif->Advance(300);
}

// After each test the skin folder is reset to an empty string, so a temporary folder set by one
// test does not carry over into the tests that load the real skins.
class Skins : public testing::Test {
  protected:
    void TearDown() override { Manager::SetSkinFolder(QString()); }
};

}  // namespace

TEST_F(Skins, EveryImageTheViewsNameExistsWithItsFrames) {
    // For each listed image: it loads, reports as many states as it has frames, is wide enough to
    // split evenly, and its last frame exists.
    for (const SkinName& skin : kSkins) {
        // Names the image in any failure message from this loop.
        SCOPED_TRACE(skin.name);
        SkinImage image;
        ASSERT_TRUE(image.Load(QString::fromLatin1(skin.name), skin.frames));
        EXPECT_EQ(image.States(), skin.frames);
        // The strip's width must divide exactly by the frame count. For example, a 4-frame strip
        // 200 pixels wide gives 50-pixel frames, while 202 would leave 2 pixels over.
        EXPECT_EQ(SkinImage::LoadPixmap(QString::fromLatin1(skin.name)).width() % skin.frames, 0);
        // skin.frames - 1 is the highest valid frame index.
        EXPECT_FALSE(image.Frame(skin.frames - 1).isNull());
    }
    CGifPicture loading;
    ASSERT_TRUE(loading.SetImage(QStringLiteral("loading.gif")));
    // The loading animation must have more than 8 frames.
    EXPECT_GT(loading.FrameCount(), 8);
}

TEST_F(Skins, FramesAreCutFromTheStripAndExtraStatesUseTheLast) {
    // Writes a 30x10 strip of three 10x10 squares, red, green and blue, into a temporary folder
    // and makes that folder the skin folder.
    const std::string folder = testing_support::MakeTempFolder("skin");
    QImage strip(30, 10, QImage::Format_ARGB32);
    const QColor colours[] = {Qt::red, Qt::green, Qt::blue};
    for (int i = 0; i < 3; ++i) {
        // Each QPainter is a temporary that is destroyed at the end of its statement, so all
        // painting is finished before the image is saved.
        QPainter(&strip).fillRect(i * 10, 0, 10, 10, colours[i]);
    }
    ASSERT_TRUE(strip.save(QString::fromStdString(folder + "/strip.png")));
    Manager::SetSkinFolder(QString::fromStdString(folder));
    SkinImage image;
    ASSERT_TRUE(image.Load(QStringLiteral("strip.png"), 3));
    EXPECT_EQ(image.FrameSize(), QSize(10, 10));
    // Frame 1 is the middle square, x 10 to 19; its centre is sampled at (5, 5) within the frame.
    EXPECT_EQ(image.Frame(1).toImage().pixelColor(5, 5), QColor(Qt::green));
    // Asking for frame 7 of a 3-frame strip gives the last frame, blue, instead of a null frame.
    EXPECT_EQ(image.Frame(7).toImage().pixelColor(5, 5), QColor(Qt::blue));
    // A failed load also leaves the image null, discarding what strip.png had loaded into it.
    EXPECT_FALSE(image.Load(QStringLiteral("missing.png"), 4));
    EXPECT_TRUE(image.IsNull());
    // 40 frames from a 30-pixel strip would make each frame less than one pixel wide, so the load
    // fails.
    EXPECT_FALSE(image.Load(QStringLiteral("strip.png"), 40));  // narrower than its frames
}

// With no skin folder at all, every control still draws (its plain look) and works.
TEST_F(Skins, MissingImagesFallBackToThePlainLook) {
    // An empty temporary folder is used as the skin folder, so every image lookup misses.
    Manager::SetSkinFolder(QString::fromStdString(testing_support::MakeTempFolder("noskin")));
    RecordingWindow window;
    window.build = BuildEveryKind;
    ASSERT_TRUE(
        window.Create(nullptr, QStringLiteral("gallery"), kStylePopup, 0, {0, 0, 1000, 900}));
    window.GetSafeHwnd()->show();
    for (MControl* control : window.Controls()) {
        SCOPED_TRACE(control->Kind().toStdString());
        // With no image found, each control's image stays null, yet the control must still paint
        // more than 20 pixels.
        EXPECT_TRUE(control->Image().IsNull());
        EXPECT_GT(DrawnPixels(control), 20);
    }
    // Control 88 is the Apply MButton; one click on it must record exactly one event even without
    // a skin.
    window.GetControl(88)->Click();
    EXPECT_EQ(window.events.size(), 1u);
}

// The whole set drawn with its skin; written out for a look when VARNETH_VIEWS_GALLERY names a
// folder.
TEST_F(Skins, EveryKindDrawsWithItsSkin) {
    RecordingWindow window;
    window.build = BuildEveryKind;
    window.SetBKColor(0xFF0F161E);
    ASSERT_TRUE(
        window.Create(nullptr, QStringLiteral("gallery"), kStylePopup, 0, {0, 0, 1000, 900}));
    window.GetSafeHwnd()->show();
    for (MControl* control : window.Controls()) {
        SCOPED_TRACE(control->Kind().toStdString());
        // Each control, drawn with the real skins, must paint more than 20 pixels.
        EXPECT_GT(DrawnPixels(control), 20);
    }
    // A screenshot of the whole window is written only when the variable is set; the test's result
    // does not depend on it.
    if (const char* folder = std::getenv("VARNETH_VIEWS_GALLERY")) {
        QDir().mkpath(QString::fromLocal8Bit(folder));
        window.GetSafeHwnd()->grab().save(
            QDir(QString::fromLocal8Bit(folder)).filePath(QStringLiteral("controls.png")));
    }
}

// The key page lays the button callouts over the mouse picture (picture at x 640, callouts from
// x 470, both at y 150): every callout's point on the mouse must fall on the picture's body.
TEST_F(Skins, CalloutPointsLandOnTheMousePicture) {
    // The picture is loaded directly, not through a control, so the callout points can be checked
    // against its own pixels.
    const QImage mouse = SkinImage::LoadPixmap(QStringLiteral("device\\img_mouse.png")).toImage();
    ASSERT_FALSE(mouse.isNull());
    // These are the points where each callout meets the mouse, in MouseCtrl coordinates, in the
    // same order as the items added below. For side 0 items it is the second point, and for side 1
    // items it is the first.
    const QPoint onMouse[] = {{240, 50},  {350, 20}, {306, 90}, {180, 200},
                              {180, 285}, {306, 60}, {306, 120}};
    // The callout control starts 170 pixels to the left of the picture (640 - 470), so subtracting
    // 170 maps a callout point into picture coordinates; for example, {240, 50} becomes {70, 50}.
    const QPoint pictureOffset(640 - 470, 0);
    for (const QPoint& point : onMouse) {
        const QPoint at = point - pictureOffset;
        SCOPED_TRACE(testing::Message() << at.x() << "," << at.y());
        // This is an ASSERT, so pixelColor is never asked for a point outside the image.
        ASSERT_TRUE(mouse.rect().contains(at));
        // An alpha above 200 puts the point on an opaque part of the picture, not on its
        // transparent surround.
        EXPECT_GT(mouse.pixelColor(at).alpha(), 200);
    }

    RecordingWindow window;
    window.SetBKColor(0xFF0F161E);
    MouseCtrl* callouts = nullptr;
    window.build = [&callouts](RecordingWindow& w) {
        auto* picture = static_cast<MPicture*>(
            w.CreateArea(QStringLiteral("MPicture"), 86, {190, 20, 450, 390}, QString()));
        picture->SetImage(QStringLiteral("device\\img_mouse.png"));
        callouts = static_cast<MouseCtrl*>(
            w.CreateArea(QStringLiteral("MouseCtrl"), 87, {20, 20, 620, 400}, QString()));
        callouts->SetImage(QStringLiteral("img_key_bkg.png"), 2);
        // Side 0 callouts run from a first point on the left to their mouse point; side 1 callouts
        // start at their mouse point and run right to x 490.
        const struct {
            const char* text;
            int button;
            int side;
            QPoint first;
            QPoint second;
        } items[] = {{"Left click", 1, 0, {100, 50}, {240, 50}},
                     {"Right click", 3, 1, {350, 20}, {490, 20}},
                     {"Middle click", 2, 1, {306, 90}, {490, 90}},
                     {"Forward", 5, 0, {100, 200}, {180, 200}},
                     {"Back", 4, 0, {100, 285}, {180, 285}},
                     {"DPI up", 7, 1, {306, 60}, {490, 60}},
                     {"DPI down", 8, 1, {306, 120}, {490, 120}}};
        for (const auto& item : items) {
            callouts->AddItem(QString::fromLatin1(item.text), item.button, item.side, item.first,
                              item.second);
        }
        callouts->SetSelectItem(0);
    };
    ASSERT_TRUE(
        window.Create(nullptr, QStringLiteral("callouts"), kStylePopup, 0, {0, 0, 640, 420}));
    window.GetSafeHwnd()->show();
    // Checks that the build callback ran and handed back the callout control.
    ASSERT_NE(callouts, nullptr);
    ASSERT_EQ(callouts->GetItemCount(), 7);
    const QImage with = window.GetSafeHwnd()->grab().toImage();
    if (const char* folder = std::getenv("VARNETH_VIEWS_GALLERY")) {
        with.save(QString::fromLocal8Bit(folder) + QStringLiteral("/callouts.png"));
    }
    // The callouts are hidden and the window is grabbed again, giving a picture-only image to
    // compare with.
    callouts->SetVisible(false);
    const QImage without = window.GetSafeHwnd()->grab().toImage();
    ASSERT_EQ(with.size(), without.size());

    // Each callout marks its point on the drawn mouse; the caption boxes stay inside the
    // control and never cover one another.
    const QPoint controlOrigin(20, 20);
    for (int i = 0; i < callouts->GetItemCount(); ++i) {
        SCOPED_TRACE(i);
        // onMouse is in control coordinates; adding the control's top-left corner (20, 20) gives
        // the point in the grabbed window image.
        const QPoint at = onMouse[i] + controlOrigin;
        int marked = 0;
        // This scans an 11x11 square, 121 pixels, around the point; more than 10 of them must
        // change when the callouts are shown.
        for (int dy = -5; dy <= 5; ++dy) {
            for (int dx = -5; dx <= 5; ++dx) {
                marked += with.pixel(at + QPoint(dx, dy)) != without.pixel(at + QPoint(dx, dy));
            }
        }
        EXPECT_GT(marked, 10);
        const QRect box = callouts->ItemBox(i);
        // Both rect() and ItemBox are in the control's own coordinates.
        EXPECT_TRUE(callouts->rect().contains(box));
        // Each box is compared only with earlier ones, which covers every pair once.
        for (int j = 0; j < i; ++j) {
            EXPECT_FALSE(box.intersects(callouts->ItemBox(j))) << "box " << j;
        }
    }
}
