// The key page in the main window on the virtual mouse: a keyboard key with modifiers captured in
// the key-assignment dialog and a multimedia key chosen in it are stored at once, reach the mouse
// only when the profile is applied, and then sit in the mouse's button entries.
#include <linux/input-event-codes.h>

#include <mutex>
#include <thread>

#include "WindowFixture.h"
#include "protocol/CommandSet.h"
#include "sim/SimMode.h"
#include "views/KeyPage.h"
#include "views/MouseKeyConfigDlg.h"
#include "views/peliskui/CCheckButton.h"
#include "views/peliskui/MComboBox.h"
#include "views/peliskui/MEdit.h"

namespace gui_test {
namespace {

using Dlg = MouseKeyConfigDlg;

// A desktop input source the test types on. Like the desktop's own source it reports on a
// thread of its own.
class TypedSource final : public platform::RawInputSource {
  public:
    bool Available() const override { return true; }
    bool Start(Callback callback) override {
        std::lock_guard lock(m_mutex);
        m_callback = std::move(callback);
        return true;
    }
    void Stop() override {
        std::lock_guard lock(m_mutex);
        m_callback = nullptr;
    }
    bool Running() {
        std::lock_guard lock(m_mutex);
        return m_callback != nullptr;
    }
    // Reports a key press or release (Linux key code) from another thread.
    void Key(int keyCode, platform::RawInputEvent::KeyAction action) {
        platform::RawInputEvent event;
        event.device = platform::RawInputEvent::Device::kKeyboard;
        event.keyCode = keyCode;
        event.keyAction = action;
        std::thread([this, event] {
            std::lock_guard lock(m_mutex);
            if (m_callback) {
                m_callback(event);
            }
        }).join();
    }

  private:
    std::mutex m_mutex;
    Callback m_callback;
};

// The control `id` of the modal window in front, or null.
template <class T = PeliskUI::MControl>
T* ModalControl(int id) {
    QWidget* modal = QApplication::activeModalWidget();
    if (!modal) {
        return nullptr;
    }
    for (PeliskUI::MControl* control : modal->findChildren<PeliskUI::MControl*>()) {
        if (control->GetID() == id) {
            return qobject_cast<T*>(control);
        }
    }
    return nullptr;
}

class KeyPageWindow : public WindowFixture {
  protected:
    // Chooses entry `index` in the list of page row `row`; `inDialog` then runs in the dialog
    // that opens. When it fails the dialog is closed, so the test goes on to report it.
    void ChooseWithDialog(int row, int index, std::function<bool()> inDialog) {
        bool done = false;
        QTimer::singleShot(0, qApp, [&] {
            const bool opened =
                WaitFor([] { return ModalTitle() == QStringLiteral("MouseKeyConfigDlg"); });
            done = opened && inDialog();
            if (opened && !done) {
                ModalControl(Dlg::kClose)->Click();
            }
        });
        auto* list = window->GetControlAs<PeliskUI::MComboBox>(KeyPage::ListId(row));
        ASSERT_NE(list, nullptr);
        list->ChooseItem(index);  // returns when the dialog has ended
        EXPECT_TRUE(done) << "row " << row;
        EXPECT_TRUE(ModalTitle().isEmpty());
    }

    TypedSource* source = nullptr;
};

TEST_F(KeyPageWindow, AssignedKeysReachTheMouseWhenApplied) {
    keyPage = nullptr;  // the window's own key page
    Bus().SetMode(sim::SimMode::Wired);
    Open();
    auto typed = std::make_unique<TypedSource>();
    source = typed.get();
    window->SetCaptureSource(std::move(typed));
    const sim::VirtualMouse::ButtonEntries before = Bus().Mouse().Buttons(0);
    Bus().ClearIoLog();

    // Row 3 (button 4): Ctrl and Shift with the key C, captured in the dialog's key field.
    ChooseWithDialog(3, 13, [this] {
        auto* field = ModalControl<PeliskUI::MEdit>(Dlg::kKeyField);
        if (!field) {
            return false;
        }
        field->BeginEdit();
        if (!WaitFor([this] { return source->Running(); })) {
            return false;
        }
        using Action = platform::RawInputEvent::KeyAction;
        source->Key(KEY_LEFTCTRL, Action::kPress);
        source->Key(KEY_LEFTSHIFT, Action::kPress);
        source->Key(KEY_C, Action::kPress);
        source->Key(KEY_C, Action::kRepeat);
        source->Key(KEY_C, Action::kRelease);
        source->Key(KEY_LEFTSHIFT, Action::kRelease);
        source->Key(KEY_LEFTCTRL, Action::kRelease);
        if (!WaitFor([field] { return field->GetEditText() == QStringLiteral("C"); })) {
            return false;
        }
        ModalControl(Dlg::kCtrl)->Click();
        ModalControl(Dlg::kShift)->Click();
        ModalControl(Dlg::kOk)->Click();
        return true;
    });
    EXPECT_FALSE(source->Running()) << "the capture ended with the dialog";

    // Row 4 (button 5): the multimedia key "mute".
    ChooseWithDialog(4, 16, [] {
        auto* entries = ModalControl<PeliskUI::MComboBox>(Dlg::kEntries);
        if (!entries || entries->GetItemData(6) != 8) {
            return false;
        }
        entries->ChooseItem(6);
        ModalControl(Dlg::kOk)->Click();
        return true;
    });

    store::KeyMapping key;
    ASSERT_TRUE(Store().GetKeyMapping(1, 4, key));
    EXPECT_EQ(key.macro_type, 22);
    EXPECT_EQ(key.macro_value, 6);
    EXPECT_EQ(key.macro_value2, 0x03);
    EXPECT_EQ(key.macro_desc, u"Shift+ Ctrl + C");
    store::KeyMapping media;
    ASSERT_TRUE(Store().GetKeyMapping(1, 5, media));
    EXPECT_EQ(media.macro_type, 25);
    EXPECT_EQ(media.macro_value, 8);
    auto* list = window->GetControlAs<PeliskUI::MComboBox>(KeyPage::ListId(3));
    EXPECT_EQ(list->GetTitle(), QStringLiteral("Shift+ Ctrl + C"));

    // Nothing went to the mouse yet.
    for (int code : WrittenCommands()) {
        EXPECT_NE(code, protocol::CMD_WRITE_KEYS);
    }
    EXPECT_EQ(Bus().Mouse().Buttons(0), before);

    window->Click(DeviceMainDlg::kApplyProfile);
    ASSERT_TRUE(WaitFor([&] { return !window->boxes.empty() && ModalTitle().isEmpty(); }));
    const sim::VirtualMouse::ButtonEntries after = Bus().Mouse().Buttons(0);
    // The mouse keeps button 4's entry in slot 4 and button 5's in slot 3: a keyboard entry
    // (modifier bits, usage of C) and a consumer-control entry (the mute usage 0x00E2).
    const auto entry = [&after](int slot) {
        return std::vector<int>(after.begin() + 4 * slot, after.begin() + 4 * slot + 4);
    };
    EXPECT_EQ(entry(4), (std::vector<int>{0x10, 0x03, 0x06, 0x00}));
    EXPECT_EQ(entry(3), (std::vector<int>{0x30, 0xE2, 0x00, 0x00}));
    // The other buttons keep their defaults.
    EXPECT_EQ(entry(0), (std::vector<int>{0x20, 0x01, 0x00, 0x00}));
    EXPECT_EQ(entry(1), (std::vector<int>{0x20, 0x02, 0x00, 0x00}));
}

}  // namespace
}  // namespace gui_test
