#pragma once

#include <span>

#include "app/StoreChange.h"
#include "i18n/WindowTexts.h"
#include "views/pages/ControlRouter.h"
#include "views/pages/ControlTable.h"
#include "views/pages/PageServices.h"
#include "views/peliskui/MRect.h"

namespace PeliskUI {
class MTabLayout;
}

// One page of the main window (home, buttons, performance, macros, settings): a layout table,
// handlers bound by control identifier, a reaction to store changes and the rows of its texts.
// A page is plugged into the window before the window is created
// (DeviceMainDlg::SetPage(tabItem, &page)); the window builds, places and re-labels it and tells
// it what changed in the store. A page reaches the rest of the program only through
// Services() (pages::PageServices): the store, jobs for the worker, message boxes, the
// key-assignment dialog, capture, file dialogs and menus.
//
// Writing a page
// --------------
//     class PerformancePage final : public MainWindowPage {
//       protected:
//         // 1. The layout table: one row per control of the page, in creation order. The
//         //    rectangles are in the window's client coordinates (R, B, W, H: see ControlTable).
//         void DescribeControls(pages::ControlTable& table) override {
//             using namespace pages::layout;
//             using namespace PeliskUI;
//             table.Area<CRoundArea>(93, {20, 120, R - 20, B - 60})
//                 .Setup([](CRoundArea& panel) { panel.SetColor(0xE60F161E); });
//             table.Area<MText>(95, {80, 160, 580, 190}).Text(249).Setup([this](MText& t) {
//                 t.SetFont(18);
//                 t.SetFontName(Services().TitleFontName());
//             });
//             table.Control<CImageButton>(98, {R - 76, 167, R - 60, 183}).Tooltip(253);
//         }
//         // 2. Handlers by control identifier (and window message). One identifier, one
//         //    handler, in the whole window: a second Bind of it fails and is logged.
//         void BindHandlers(pages::ControlRouter& router) override {
//             router.Bind(98, pages::OnClick([this] { ResetStages(); }));
//         }
//         // 3. After the controls exist: fill lists, show the store's values.
//         void OnCreated() override { ShowFromStore(); }
//         // 4. The device side wrote the store: re-read what concerns this page.
//         void OnStoreChanged(app::StoreChanges what) override {
//             if (what.HasAny(app::StoreChange::kPerformance | app::StoreChange::kDpiStage)) {
//                 ShowFromStore();
//             }
//         }
//         // 5. The texts the language switch sets again, kept as a table beside the page.
//         std::span<const i18n::WindowTextRow> TextRows() const override { return kTexts; }
//
//       private:
//         void ResetStages() {
//             Services().Store().SetConfigValue(Services().CurrentProfile(), ...);
//             Services().QueueJob(app::JOB_SEND_DPI, pages::JobWait::kNoWait);
//         }
//         void ShowFromStore() {
//             if (auto* slider = Get<PeliskUI::DPISlider>(107)) { ... }  // null: not made
//         }
//     };
//
// Rules: controls are looked up with Get<T>(id), which returns null for a control that was not
// made (never dereference without checking); the page's rules (clamps, limits, what is stored)
// belong in the core (settings/) where tests reach them without widgets; the page turns events
// into calls of those rules and shows their results.
class MainWindowPage {
  public:
    virtual ~MainWindowPage() = default;

    // ---- Called by the window ------------------------------------------------------------
    // Describes the page's table, creates its controls on `container`, binds its handlers
    // into the window's `router` and runs OnCreated. Once per window: a page plugged into a
    // later window is built afresh for it.
    void Build(PeliskUI::MTabLayout& container, pages::PageServices& services,
               pages::ControlRouter& router);
    // Places the page's controls for the client rectangle (scale = client height / 780), then
    // runs OnPlaced.
    void Place(const PeliskUI::MRect& client, float scale);
    // Sets the page's text rows in the current language, then runs OnTextsApplied.
    void ApplyTexts();
    // Tells the page what changed in the store; runs OnStoreChanged.
    void NotifyStoreChanged(app::StoreChanges what);

    bool IsBuilt() const { return m_services != nullptr; }

  protected:
    // ---- Written by each page ------------------------------------------------------------
    // Adds the page's rows to `table` (called once, before anything is created).
    virtual void DescribeControls(pages::ControlTable& table) = 0;
    // Binds the page's control handlers and window messages.
    virtual void BindHandlers(pages::ControlRouter& router) { (void)router; }
    // After the controls exist and the handlers are bound.
    virtual void OnCreated() {}
    // After the table placed the controls: what a table row cannot express.
    virtual void OnPlaced(const PeliskUI::MRect& client, float scale) { (void)client, (void)scale; }
    // The store changed (see app::StoreChange): re-read what concerns the page.
    virtual void OnStoreChanged(app::StoreChanges what) { (void)what; }
    // The rows of the page's texts that the language switch sets again.
    virtual std::span<const i18n::WindowTextRow> TextRows() const { return {}; }
    // After the text rows were applied: texts that depend on the page's state.
    virtual void OnTextsApplied() {}

    // ---- For the page's own code ---------------------------------------------------------
    // What the page may call. Only valid once the page is built.
    pages::PageServices& Services() const { return *m_services; }
    // The page's control `id` as a T; null when it was not made or is not a T.
    template <class T = PeliskUI::MControl>
    T* Get(int id) const {
        return m_table.Get<T>(id);
    }
    const pages::ControlTable& Table() const { return m_table; }
    // The scale of the last placement (client height / 780).
    float Scale() const { return m_scale; }

  private:
    pages::ControlTable m_table;
    pages::PageServices* m_services = nullptr;
    float m_scale = 1.0f;
};
