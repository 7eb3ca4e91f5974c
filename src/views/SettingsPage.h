#pragma once

#include "views/MainWindowPage.h"

// The settings page (tab item 6, page container 50): the mouse's firmware version and the
// program's software version, starting with the desktop session, the interface language, the
// factory reset and the desktop's own mouse settings.
//
// Its label column and its selector column end where the interface language needs them
// (settings::SettingsColumnsFor): the controls are placed for the language current at each
// placement, and the window places its pages again after a language switch.
//
// The window makes one and plugs it into its tab (DeviceMainDlg's constructor); how a page is
// written is in views/MainWindowPage.h.
class SettingsPage final : public MainWindowPage {
  public:
    enum ControlId {
        kOuterPanel = 231,
        kHeading = 233,
        kGroupPanel = 110,
        kFirmwareLabel = 257,
        kFirmwareVersion = 260,
        kSoftwareLabel = 259,
        kSoftwareVersion = 262,
        kAutostartLabel = 264,
        kAutostartSwitch = 265,
        kLanguageLabel = 267,
        kLanguageSelector = 268,
        kFactoryResetLabel = 270,
        kFactoryResetButton = 271,
        kMouseSettingsLabel = 275,
        kMouseSettingsButton = 276,
    };

  protected:
    void DescribeControls(pages::ControlTable& table) override;
    void BindHandlers(pages::ControlRouter& router) override;
    void OnCreated() override;
    void OnStoreChanged(app::StoreChanges what) override;
    std::span<const i18n::WindowTextRow> TextRows() const override;
    void OnTextsApplied() override;

  private:
    // Handlers.
    void SetAutostart();
    void ChangeLanguage();
    void FactoryReset();

    void ShowFirmwareVersion();
    void SelectCurrentLanguage();
};
