#pragma once

#include <QMetaObject>
#include <QPointer>
#include <QString>
#include <cstdint>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

#include "views/peliskui/MControl.h"
#include "views/peliskui/MRect.h"

class QWidget;

namespace PeliskUI {
class MWindow;
class MTabLayout;
}  // namespace PeliskUI

// A window's or a page's controls as a layout table: one row per control with its identifier,
// kind, text, rectangle and set-up, in creation order. The table creates them all
// (CreateAll) and places them all for a client rectangle (PlaceAll), so a page's code holds no
// kind names, no casts and no coordinates outside its table.
//
// Writing a table (see views/MainWindowPage.h for a whole page):
//
//     using namespace pages::layout;  // R, B, W, H
//     table.Area<MPicture>(30, kWholeClient).Setup([](MPicture& p) { p.SetShowMode(2, 4); });
//     table.Control<CImageButton>(36, {R - 50, 10, R - 30, 30}).Tooltip(5).Setup(...);
//     table.Control<MButton>(88, {R - 640, 55, R - 540, 85}).Text(22);
//     table.Area<MText>(54, {W / 2 - 190, H / 2 - 100, W / 2 + 210, H / 2 - 40}).Text(57);
//     table.Area<MPicture>(86, NaturalSize(640, 150));
//
// Control<T> rows report their events to the window (and so to the page's bound handlers);
// Area<T> rows never report. A row without a placement is never placed (its rectangle stays
// empty).
namespace pages {

// ---- Coordinates ------------------------------------------------------------------------------

// One coordinate of a rectangle in the window's client area: a fixed number, or a number
// measured from the client's right edge (R) or bottom edge (B), or from a part of its width (W)
// or height (H). Integer arithmetic throughout: W / 2 - 190 is (width / 2) - 190.
class Coord {
  public:
    enum class From : uint8_t { kOrigin, kRight, kBottom, kWidth, kHeight };

    constexpr Coord(int value) : m_offset(value) {}  // NOLINT: a plain number is a fixed coordinate
    constexpr Coord(From from, int divisor, int offset)
        : m_from(from), m_divisor(divisor > 0 ? divisor : 1), m_offset(offset) {}

    // The coordinate for the client rectangle `client`.
    int Resolve(const PeliskUI::MRect& client) const;

    constexpr Coord operator+(int offset) const { return {m_from, m_divisor, m_offset + offset}; }
    constexpr Coord operator-(int offset) const { return {m_from, m_divisor, m_offset - offset}; }
    constexpr bool operator==(const Coord&) const = default;

  private:
    From m_from = From::kOrigin;
    int m_divisor = 1;
    int m_offset = 0;
};

// The names a table writes its coordinates with.
struct EdgeName {
    Coord::From from;

    constexpr operator Coord() const { return {from, 1, 0}; }  // NOLINT: R alone is the edge
    constexpr Coord operator+(int offset) const { return {from, 1, offset}; }
    constexpr Coord operator-(int offset) const { return {from, 1, -offset}; }
    constexpr Coord operator/(int divisor) const { return {from, divisor, 0}; }
};

namespace layout {
inline constexpr EdgeName R{Coord::From::kRight};   // client right edge
inline constexpr EdgeName B{Coord::From::kBottom};  // client bottom edge
inline constexpr EdgeName W{Coord::From::kWidth};   // client width
inline constexpr EdgeName H{Coord::From::kHeight};  // client height
}  // namespace layout

// A rectangle of four coordinates: left, top, right, bottom.
struct Rect {
    Coord left;
    Coord top;
    Coord right;
    Coord bottom;

    PeliskUI::MRect Resolve(const PeliskUI::MRect& client) const;
};

// ---- Placement -------------------------------------------------------------------------------

// What a placer is given: the client rectangle, the scale (client height / 780) and the control
// being placed.
struct PlaceContext {
    const PeliskUI::MRect& client;
    float scale;
    const PeliskUI::MControl& control;
};
using Placer = std::function<PeliskUI::MRect(const PlaceContext&)>;

// Where a row's control goes: nowhere (never placed), a rectangle of coordinates, or a placer
// function for what coordinates cannot say (an image's own size, spacing by the scale).
class Placement {
  public:
    Placement() = default;
    Placement(Coord left, Coord top, Coord right, Coord bottom)
        : m_rect(Rect{left, top, right, bottom}) {}
    Placement(const Rect& rect) : m_rect(rect) {}              // NOLINT: a rectangle places
    Placement(Placer placer) : m_placer(std::move(placer)) {}  // NOLINT: so does a placer

    // The control's rectangle; nothing for a row that is never placed.
    std::optional<PeliskUI::MRect> Resolve(const PlaceContext& context) const;
    bool Places() const { return m_rect.has_value() || m_placer != nullptr; }

  private:
    std::optional<Rect> m_rect;
    Placer m_placer;
};

// The whole client area.
Placement WholeClient();
// The control at its skin image's own size (one state frame), its top-left corner at
// (left, top). Without an image the rectangle is empty.
Placement NaturalSize(Coord left, Coord top);
// The control at its skin image's own size, centred in the client area (integer halves), then
// moved down by `down` pixels.
Placement NaturalSizeCentred(int down);

// ---- Typed creation --------------------------------------------------------------------------

// The kind name the control layer knows the control class T by ("MButton" for PeliskUI::MButton).
template <class T>
QString KindOf() {
    const QString name = QString::fromLatin1(T::staticMetaObject.className());
    return name.mid(name.lastIndexOf(QLatin1Char(':')) + 1);
}

// What a control is made with besides its kind and identifier.
struct CreateOptions {
    bool notify = true;  // its events reach the window (false for passive areas)
    QString title;
    bool visible = true;
    bool enabled = true;
};

// Makes a control of kind `kind` and checks it is a `type`: null (and a log line) when the layer
// cannot make it or makes something else. `container` is a page of `window` or null for the
// window itself. Used by Create<T>.
PeliskUI::MControl* CreateChecked(PeliskUI::MWindow& window, QWidget* container,
                                  const QString& kind, const QMetaObject& type, int id,
                                  const CreateOptions& options);

// Makes a control of type T with identifier `id` on `container` (a page of `window`, or the
// window itself when null). Null, with a log line, when it cannot be made; never a control of
// another type.
template <class T>
T* Create(PeliskUI::MWindow& window, QWidget* container, int id,
          const CreateOptions& options = {}) {
    return static_cast<T*>(
        CreateChecked(window, container, KindOf<T>(), T::staticMetaObject, id, options));
}

// ---- The table -------------------------------------------------------------------------------

class ControlTable {
  public:
    // One row as the table keeps it.
    struct Row {
        int id = 0;
        QString kind;  // the kind name, from the row's type
        const QMetaObject* type = nullptr;
        Placement placement;
        bool notify = true;  // Control<T> rows report events, Area<T> rows do not
        int textKey = 0;     // title: this language text (0: none) ...
        QString title;       // ... or this fixed title
        int tooltipKey = 0;  // tooltip: this language text (0: none)
        bool visible = true;
        bool enabled = true;
        std::function<void(PeliskUI::MControl&)> setup;  // typed set-up, run after creation
        QPointer<PeliskUI::MControl> made;               // the control, once created
    };

    // Adds a row to a table while it is written; every call returns the builder again.
    template <class T>
    class RowBuilder {
      public:
        RowBuilder(ControlTable& table, size_t index) : m_table(table), m_index(index) {}
        // Title from language text `key`.
        RowBuilder& Text(int key) {
            Edit().textKey = key;
            return *this;
        }
        // A fixed title.
        RowBuilder& Title(const QString& title) {
            Edit().title = title;
            return *this;
        }
        // Tooltip from language text `key`.
        RowBuilder& Tooltip(int key) {
            Edit().tooltipKey = key;
            return *this;
        }
        RowBuilder& Hidden() {
            Edit().visible = false;
            return *this;
        }
        RowBuilder& Disabled() {
            Edit().enabled = false;
            return *this;
        }
        // Runs `setup` on the new control, after its title and tooltip are set.
        RowBuilder& Setup(std::function<void(T&)> setup) {
            Edit().setup = [setup = std::move(setup)](PeliskUI::MControl& control) {
                setup(static_cast<T&>(control));  // the table made it as a T
            };
            return *this;
        }

      private:
        ControlTable::Row& Edit() { return m_table.m_rows[m_index]; }
        ControlTable& m_table;
        size_t m_index;
    };

    // A row whose control reports its events to the window.
    template <class T>
    RowBuilder<T> Control(int id, Placement placement = {}) {
        return Add<T>(id, std::move(placement), true);
    }
    // A passive row: its control never reports.
    template <class T>
    RowBuilder<T> Area(int id, Placement placement = {}) {
        return Add<T>(id, std::move(placement), false);
    }

    // Creates the control of every row not created yet, in row order, with its title, tooltip,
    // visibility and enabled state, then runs its set-up. On the window itself, or on page
    // `page` of its window. Rows whose control cannot be made are logged and skipped. Returns
    // the number of controls created.
    int CreateAll(PeliskUI::MWindow& window);
    int CreateAll(PeliskUI::MTabLayout& page);

    // Places every living control whose row has a placement for the client rectangle `client`
    // (`scale` = client height / 780). Controls that were not made or are gone are skipped.
    void PlaceAll(const PeliskUI::MRect& client, float scale) const;

    // The control of the first row with identifier `id`, as a T; null when there is no such
    // row, its control was not made or is gone, or it is not a T. Callers check for null.
    template <class T = PeliskUI::MControl>
    T* Get(int id) const {
        const Row* row = Find(id);
        return row && row->made ? qobject_cast<T*>(row->made.data()) : nullptr;
    }
    // The first row with identifier `id`, or null.
    const Row* Find(int id) const;
    const std::vector<Row>& Rows() const { return m_rows; }

  private:
    template <class T>
    RowBuilder<T> Add(int id, Placement placement, bool notify) {
        Row row;
        row.id = id;
        row.kind = KindOf<T>();
        row.type = &T::staticMetaObject;
        row.placement = std::move(placement);
        row.notify = notify;
        m_rows.push_back(std::move(row));
        return RowBuilder<T>(*this, m_rows.size() - 1);
    }
    int CreateIn(PeliskUI::MWindow& window, QWidget* container);

    std::vector<Row> m_rows;
};

}  // namespace pages
