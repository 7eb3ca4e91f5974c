#include "views/MainWindowPage.h"

#include "views/pages/ApplyWindowTexts.h"
#include "views/peliskui/MTabLayout.h"

void MainWindowPage::Build(PeliskUI::MTabLayout& container, pages::PageServices& services,
                           pages::ControlRouter& router) {
    // A page plugged into a later window (tests reuse pages) starts from a new table: the
    // controls of the earlier window are gone with it.
    m_table = pages::ControlTable();
    m_services = &services;
    DescribeControls(m_table);
    m_table.CreateAll(container);
    BindHandlers(router);
    OnCreated();
}

void MainWindowPage::Place(const PeliskUI::MRect& client, float scale) {
    if (!m_services) {
        return;
    }
    m_scale = scale;
    m_table.PlaceAll(client, scale);
    OnPlaced(client, scale);
}

void MainWindowPage::ApplyTexts() {
    if (!m_services) {
        return;
    }
    pages::ApplyWindowTexts(TextRows(), [this](int id) { return m_table.Get(id); });
    OnTextsApplied();
}

void MainWindowPage::NotifyStoreChanged(app::StoreChanges what) {
    if (m_services) {
        OnStoreChanged(what);
    }
}
