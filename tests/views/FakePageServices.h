#pragma once

// What a page may call, faked for page tests: queued jobs and shown boxes, menus and dialogs are
// written down; message boxes, the key dialog and file dialogs answer from a script; the store
// is a real database of its own in the test home, with the five default profiles.
//
//     FakePageServices services;
//     DeviceMainDlg window(nullptr);
//     window.SetPageServices(&services);
//     window.SetPage(DeviceMainDlg::kTabPerformance, &page);
//     services.boxAnswers = {PeliskUI::kEndCancel};
//     ... click ..., then check services.jobs, services.boxes, services.Store() rows.
#include <gtest/gtest.h>

#include <deque>
#include <filesystem>
#include <string>
#include <vector>

#include "store/ProfileDatabase.h"
#include "support/TempHome.h"
#include "views/pages/PageServices.h"
#include "views/peliskui/MWindow.h"

class FakePageServices : public pages::PageServices {
  public:
    struct Job {
        int code;
        pages::JobWait wait;
        bool operator==(const Job&) const = default;
    };
    struct Box {
        int message;
        int caption;
        int style;
        bool operator==(const Box&) const = default;
    };
    struct Lines {
        pages::MessageTexts texts;
        QString path;
        bool operator==(const Lines&) const = default;
    };
    struct FileDialog {
        std::string kind;  // "open", "save" or "folder"
        pages::FileFilter filter;
        QString suggestedOrTitle;
        bool operator==(const FileDialog&) const = default;
    };

    FakePageServices() {
        const std::string folder = testing_support::MakeTempFolder("pages") + "/";
        std::filesystem::create_directories(folder + "db");
        EXPECT_TRUE(m_store.OpenForDevice(folder, u"Fake"));
        m_store.EnsureDefaultProfiles();
    }
    ~FakePageServices() override { m_store.Close(); }

    // ---- The script and the record ----
    bool connected = true;  // whether jobs are queued (a mouse is connected)
    bool online = true;
    int connectionKind = 0;
    int currentProfile = 1;
    QString firmware;
    std::vector<Job> jobs;
    std::vector<Box> boxes;
    std::deque<int> boxAnswers;    // answered in order; kEndOK once empty
    std::vector<Lines> lineBoxes;  // boxes of several lines (answered OK)
    std::vector<pages::KeyDialogRequest> keyDialogs;
    int keyDialogAnswer = PeliskUI::kEndCancel;
    std::vector<FileDialog> fileDialogs;
    std::deque<QString> fileAnswers;  // answered in order; cancelled (empty) once empty
    std::vector<pages::MenuRequest> menus;
    std::vector<bool> tabStripStates;
    bool captureAvailable = true;
    QString softwareVersion;
    bool autostart = false;            // whether the autostart entry exists
    bool autostartWritable = true;     // whether SetAutostart succeeds
    std::vector<bool> autostartCalls;  // every SetAutostart, in order
    int mouseSettingsOpened = 0;
    std::vector<int> languageChanges;  // every ChangeLanguage, in order
    int factoryResets = 0;
    std::vector<pages::CaptureKinds> captures;  // every capture started
    pages::CaptureHandler capture;              // the one running, if any

    // Delivers a captured key stroke or button to the running capture; false when none runs.
    bool Capture(const input::CapturedInput& input) {
        if (!capture) {
            return false;
        }
        const pages::CaptureHandler handler = capture;
        handler(input);
        return true;
    }

    // ---- pages::PageServices ----
    bool QueueJob(int code, pages::JobWait wait) override {
        if (!connected) {
            return false;
        }
        jobs.push_back({code, wait});
        return true;
    }
    int ShowMessageBox(int messageKey, int captionKey, int style) override {
        boxes.push_back({messageKey, captionKey, style});
        if (boxAnswers.empty()) {
            return PeliskUI::kEndOK;
        }
        const int answer = boxAnswers.front();
        boxAnswers.pop_front();
        return answer;
    }
    int ShowMessageLines(const pages::MessageTexts& texts, const QString& path) override {
        lineBoxes.push_back({texts, path});
        return PeliskUI::kEndOK;
    }
    int RunKeyDialog(const pages::KeyDialogRequest& request) override {
        keyDialogs.push_back(request);
        return keyDialogAnswer;
    }
    store::ProfileDatabase& Store() override { return m_store; }
    int CurrentProfile() const override { return currentProfile; }
    void SetCurrentProfile(int profile) override { currentProfile = profile; }
    int ConnectionKind() const override { return connectionKind; }
    bool IsOnline() const override { return online; }
    QString FirmwareVersion() const override { return firmware; }
    bool StartCapture(pages::CaptureKinds kinds, pages::CaptureHandler handler) override {
        capture = nullptr;
        if (!captureAvailable) {
            return false;
        }
        captures.push_back(kinds);
        capture = std::move(handler);
        return true;
    }
    void StopCapture() override { capture = nullptr; }
    QString OpenFile(const pages::FileFilter& filter) override {
        fileDialogs.push_back({"open", filter, QString()});
        return NextFile();
    }
    QString SaveFile(const pages::FileFilter& filter, const QString& suggestedName) override {
        fileDialogs.push_back({"save", filter, suggestedName});
        return NextFile();
    }
    QString ChooseFolder(const QString& title) override {
        fileDialogs.push_back({"folder", {}, title});
        return NextFile();
    }
    void ShowMenu(const pages::MenuRequest& request) override { menus.push_back(request); }
    void EnableTabStrip(bool enabled) override { tabStripStates.push_back(enabled); }
    QString TitleFontName() const override { return QStringLiteral("Open Sans Semibold"); }
    QString TextFontName() const override { return QStringLiteral("Open Sans Semibold"); }
    QString SoftwareVersion() const override { return softwareVersion; }
    bool IsAutostartEnabled() const override { return autostart; }
    bool SetAutostart(bool enabled) override {
        autostartCalls.push_back(enabled);
        if (autostartWritable) {
            autostart = enabled;
        }
        return autostartWritable;
    }
    bool OpenMouseSettings() override {
        ++mouseSettingsOpened;
        return true;
    }
    void ChangeLanguage(int languageId) override { languageChanges.push_back(languageId); }
    bool FactoryReset() override {
        ++factoryResets;
        return true;
    }

  private:
    QString NextFile() {
        if (fileAnswers.empty()) {
            return QString();
        }
        QString answer = fileAnswers.front();
        fileAnswers.pop_front();
        return answer;
    }

    store::ProfileDatabase m_store;
};
