/*
 * Lays out the home page: the mouse picture and a no-device banner. The banner's background
 * picture and caption share one placement, and ShowBanner shows or hides both of them together.
 */
#include "views/HomePage.h"

#include "views/peliskui/MEvent.h"
#include "views/peliskui/MPicture.h"
#include "views/peliskui/MText.h"

using namespace PeliskUI;

void HomePage::DescribeControls(pages::ControlTable& table) {
    using namespace pages::layout;
    // The mouse at its picture's own size, centred, 20 pixels below the middle.
    table.Area<MPicture>(kMouse, pages::NaturalSizeCentred(20)).Setup([](MPicture& mouse) {
        mouse.SetImage(QStringLiteral("device\\img_mouse.png"));
        mouse.SetShowMode(1);
    });
    // The box is 400 by 60 pixels and sits 10 pixels right of the centre. Picture and text share
    // this placement so the caption lies on the picture.
    const pages::Placement banner{W / 2 - 190, H / 2 - 100, W / 2 + 210, H / 2 - 40};
    table.Area<MPicture>(kBannerArea, banner).Setup([](MPicture& area) {
        area.SetImage(QStringLiteral("img_area3.png"));
        area.SetShowMode(3, 10);
    });
    table.Area<MText>(kBannerText, banner).Text(57).Setup([this](MText& text) {
        text.SetFont(20);
        text.SetAlignment(kAlignCenter);
        text.SetVAlignment(kAlignVCenter);
        text.SetFontName(Services().TitleFontName());
    });
}

void HomePage::ShowBanner(bool shown) {
    for (int id : {kBannerArea, kBannerText}) {
        // Get gives null for a control that was not created, and that id is then skipped.
        if (MControl* control = Get(id)) {
            control->SetVisible(shown);
        }
    }
}
