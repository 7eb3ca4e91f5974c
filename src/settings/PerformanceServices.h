#pragma once

namespace store {
class ProfileDatabase;
}

namespace settings {

// What the performance page's rules work with besides their own state: the store and its
// current profile, the connection kind, the message box and the one device job a page change
// starts at once. The window implements it for the page; tests fake it.
class PerformanceServices {
  public:
    virtual ~PerformanceServices() = default;

    virtual store::ProfileDatabase& Database() = 0;
    // The profile the page shows and writes, 1..5.
    virtual int CurrentProfile() = 0;
    // -1 no mouse, 0 cable, 1 or 3 receiver, 2 Bluetooth LE.
    virtual int ConnectionKind() = 0;
    // Shows a message box with language texts and returns its end code: 1 OK, 2 Cancel.
    virtual int ShowMessageBox(int messageKey, int captionKey, int style) = 0;
    // Queues the device job that sends the stored light mode to the mouse without waiting for
    // an upload.
    virtual void SendLightMode() = 0;
};

}  // namespace settings
