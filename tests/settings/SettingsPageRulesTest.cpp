// The settings page's rules: when the language switch and the factory reset are refused.
#include <gtest/gtest.h>

#include "settings/SettingsPageRules.h"

namespace {

using settings::DeviceActionRefusal;

TEST(SettingsPageRules, ActionsNeedAnOnlineMouseThatIsNotOnBluetooth) {
    struct Case {
        bool online;
        int kind;
        DeviceActionRefusal refusal;
        int messageKey;
    };
    const Case cases[] = {
        {false, -1, DeviceActionRefusal::kNotOnline, 57},
        // A receiver whose mouse sleeps is connected but not online.
        {false, 1, DeviceActionRefusal::kNotOnline, 57},
        // Not online wins over Bluetooth: the user first needs a mouse that answers.
        {false, 2, DeviceActionRefusal::kNotOnline, 57},
        {true, 2, DeviceActionRefusal::kBluetooth, 56},
        {true, 0, DeviceActionRefusal::kNone, 0},
        {true, 1, DeviceActionRefusal::kNone, 0},
        {true, 3, DeviceActionRefusal::kNone, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "online " << c.online << " kind " << c.kind);
        const DeviceActionRefusal refusal = settings::CheckDeviceAction(c.online, c.kind);
        EXPECT_EQ(refusal, c.refusal);
        EXPECT_EQ(settings::RefusalMessageKey(refusal), c.messageKey);
    }
}

}  // namespace
