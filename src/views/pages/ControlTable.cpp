/*
 * Turns a table of rows into living controls and lays them out. Coord, Rect and Placement turn
 * layout coordinates into pixels for a client rectangle. CreateChecked makes one control through
 * the window and throws away any control whose class is not the row's type. CreateAll makes each
 * row's control and keeps it in the row, so PlaceAll, which sets rectangles only for made rows
 * with a placement, must run after it.
 */
#include "views/pages/ControlTable.h"

#include <string>

#include "base/Log.h"
#include "i18n/LanguageFile.h"
#include "views/peliskui/MTabLayout.h"
#include "views/peliskui/MWindow.h"

using PeliskUI::MControl;
using PeliskUI::MRect;

namespace pages {

namespace {

QString Text(int key) {
    return QString::fromStdU16String(i18n::LoadText(key));
}

std::string Describe(const QString& kind, int id) {
    return kind.toStdString() + " " + std::to_string(id);
}

}  // namespace

// Picks the base from m_from, divides it by m_divisor with integer division, then adds the offset.
// The constructor keeps the divisor at least 1. Example: W / 2 - 190 on a client 800 wide gives
// 800 / 2 - 190 = 210. R - 50 with client.right 800 gives 750. R and B use the client's absolute
// edges, while W and H use its size.
int Coord::Resolve(const MRect& client) const {
    int base = 0;
    switch (m_from) {
        case From::kOrigin:
            break;
        case From::kRight:
            base = client.right;
            break;
        case From::kBottom:
            base = client.bottom;
            break;
        case From::kWidth:
            base = client.Width();
            break;
        case From::kHeight:
            base = client.Height();
            break;
    }
    return base / m_divisor + m_offset;
}

MRect Rect::Resolve(const MRect& client) const {
    return {left.Resolve(client), top.Resolve(client), right.Resolve(client),
            bottom.Resolve(client)};
}

// A placer is tried before a rectangle. With neither, the result is empty and the caller leaves
// the control where it is.
std::optional<MRect> Placement::Resolve(const PlaceContext& context) const {
    if (m_placer) {
        return m_placer(context);
    }
    if (m_rect) {
        return m_rect->Resolve(context.client);
    }
    return std::nullopt;
}

Placement WholeClient() {
    using namespace layout;
    return Placement(0, 0, W, H);
}

// The frame size is read at placing time, not when the table is written, so the rectangle follows
// whatever image the control holds then.
Placement NaturalSize(Coord left, Coord top) {
    return Placement([left, top](const PlaceContext& context) {
        const QSize size = context.control.Image().FrameSize();
        const int x = left.Resolve(context.client);
        const int y = top.Resolve(context.client);
        return MRect{x, y, x + size.width(), y + size.height()};
    });
}

Placement NaturalSizeCentred(int down) {
    return Placement([down](const PlaceContext& context) {
        const QSize size = context.control.Image().FrameSize();
        const MRect& client = context.client;
        const int x = client.left + (client.Width() - size.width()) / 2;
        const int y = client.top + (client.Height() - size.height()) / 2 + down;
        return MRect{x, y, x + size.width(), y + size.height()};
    });
}

MControl* CreateChecked(PeliskUI::MWindow& window, QWidget* container, const QString& kind,
                        const QMetaObject& type, int id, const CreateOptions& options) {
    MControl* made = window.CreateIn(container, kind, id, {}, options.title, options.visible,
                                     options.enabled, options.notify);
    if (!made) {
        base::LogLine("control " + Describe(kind, id) + ": the control layer cannot make it");
        return nullptr;
    }
    // QMetaObject::cast returns null unless made's class is type or derives from it.
    if (!type.cast(made)) {
        // The layer's kind name stands for another class: never hand it out as this one.
        base::LogLine("control " + Describe(kind, id) + ": made as " +
                      std::string(made->metaObject()->className()) + ", not as " +
                      std::string(type.className()));
        // The wrongly typed control is destroyed rather than left on its container.
        delete made;
        return nullptr;
    }
    return made;
}

// A linear scan in row order, so when identifiers repeat, the first row wins.
const ControlTable::Row* ControlTable::Find(int id) const {
    for (const Row& row : m_rows) {
        if (row.id == id) {
            return &row;
        }
    }
    return nullptr;
}

int ControlTable::CreateAll(PeliskUI::MWindow& window) {
    return CreateIn(window, nullptr);
}

// A page's controls are made through the page's owner window with the page as container. A page
// without an owner creates nothing and returns 0.
int ControlTable::CreateAll(PeliskUI::MTabLayout& page) {
    PeliskUI::MWindow* window = page.Owner();
    if (!window) {
        base::LogLine("layout table: the page belongs to no window; nothing created");
        return 0;
    }
    return CreateIn(*window, &page);
}

// Rows whose QPointer still holds a control are skipped. A second call therefore only retries rows
// that failed or whose control has since been destroyed, because QPointer turns null then.
int ControlTable::CreateIn(PeliskUI::MWindow& window, QWidget* container) {
    int created = 0;
    for (Row& row : m_rows) {
        if (row.made) {
            continue;
        }
        CreateOptions options;
        options.notify = row.notify;
        // A language key wins over a fixed title; key 0 means the row's title is used.
        options.title = row.textKey != 0 ? Text(row.textKey) : row.title;
        options.visible = row.visible;
        options.enabled = row.enabled;
        MControl* control = CreateChecked(window, container, row.kind, *row.type, row.id, options);
        if (!control) {
            continue;
        }
        row.made = control;
        if (row.tooltipKey != 0) {
            control->SetTooltip(Text(row.tooltipKey));
        }
        // The set-up runs last, so it can override the title and tooltip set above.
        if (row.setup) {
            row.setup(*control);
        }
        ++created;
    }
    return created;
}

void ControlTable::PlaceAll(const MRect& client, float scale) const {
    for (const Row& row : m_rows) {
        if (!row.made || !row.placement.Places()) {
            continue;
        }
        // The dereference of made relies on the null check just above.
        if (const std::optional<MRect> rect =
                row.placement.Resolve({client, scale, *row.made.data()})) {
            row.made->SetRect(*rect);
        }
    }
}

}  // namespace pages
