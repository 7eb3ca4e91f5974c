#include "cli/CliSession.h"

#include "app/DeviceStartup.h"
#include "app/Startup.h"
#include "cli/CliFailures.h"
#include "device/UdevRules.h"
#include "platform/PointerSettings.h"

namespace cli {

CliSession::CliSession(device::DeviceManager& manager, bool restorePointerDefaults)
    : m_manager(manager), m_restorePointerDefaults(restorePointerDefaults) {
    m_controller = std::make_unique<app::DeviceController>(app::DeviceController::Services{
        Manager(), Database(), m_view, nullptr, [this] { RestorePointerDefaults(); }});
    // The window pauses after each job before its next step; here nothing follows a job that
    // needs it, and the program ends or prints as soon as its job is done.
    m_controller->SetPauseAfterJob(0);
}

CliSession::~CliSession() {
    m_controller.reset();
    Database().Close();
}

bool CliSession::Start(std::string& error) {
    app::ChooseLanguage();
    app::PrepareDataFolder();
    app::StartDeviceSide(*m_controller, m_catalogue, Manager(), Database());
    if (!Database().IsOpen()) {
        error = DatabaseProblem(Database().State(), Database().DatabasePath());
        return false;
    }
    m_controller->RefreshProfileList();
    // What the mouse changed by itself since it was last read (a DPI stage or light mode set
    // with its own buttons) reaches the store before the command looks at it.
    m_controller->ReadWaitingNotifications();
    RunQueuedJobs();
    return true;
}

void CliSession::RunJob(int code) {
    m_controller->QueueCommand(code);
    RunQueuedJobs();
}

void CliSession::RunQueuedJobs() {
    while (!m_controller->Queue().Empty()) {
        m_controller->WorkerStep();
    }
}

std::string CliSession::DeviceRefusal() const {
    if (!m_controller->IsConnected()) {
        const std::vector<std::string> denied = m_manager.DeniedNodes();
        return denied.empty() ? "no mouse is connected" : device::UdevRules::AccessAdvice(denied);
    }
    if (!m_controller->IsOnline()) {
        return "the mouse is not reachable: its receiver is connected, but the mouse is off or "
               "asleep";
    }
    if (m_controller->ConnectionKind() == 2) {
        return "the mouse is connected over Bluetooth, where its settings cannot be changed; "
               "connect it by cable or with its receiver";
    }
    return {};
}

void CliSession::RestorePointerDefaults() {
    // A mouse that is not the desktop's pointer (the virtual one) leaves the desktop alone.
    if (m_restorePointerDefaults) {
        platform::RestorePointerDefaults(platform::DesktopPointerSettings());
    }
}

}  // namespace cli
