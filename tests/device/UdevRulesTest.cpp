// The udev rules generated from the catalogue: every mode of every mouse gets access for the
// seat's user, nothing else does, and no catalogue text can add a rule of its own. The rules are
// checked by a small model of udev's matching applied to the device chains a hidraw node has
// over USB and over Bluetooth LE.
#include <fnmatch.h>
#include <gtest/gtest.h>

#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "device/DeviceCatalogue.h"
#include "device/UdevRules.h"
#include "support/TempHome.h"

namespace {

using device::DeviceCatalogue;
using device::UdevRules;

class NullTarget : public device::CatalogueTarget {
  public:
    void ClearSupportedIds() override {}
    void SetDeviceTypeFilter(int) override {}
    void ClearActiveConnectionCache() override {}
};

// One device of the sysfs chain from a hidraw node up to its root.
struct SysDevice {
    std::string subsystem;
    std::string kernel;
    std::map<std::string, std::string> attrs;
};
using Chain = std::vector<SysDevice>;  // [0] is the hidraw node itself

std::string Hex4(int value, bool upper) {
    char buffer[8];
    std::snprintf(buffer, sizeof buffer, upper ? "%04X" : "%04x", static_cast<unsigned>(value));
    return buffer;
}

// A hidraw node of a USB device (cable or receiver), as the kernel lays it out.
Chain UsbNode(int vendor, int product) {
    return {
        {"hidraw", "hidraw3", {}},
        {"hid", "0003:" + Hex4(vendor, true) + ":" + Hex4(product, true) + ".0004", {}},
        {"usb", "1-2:1.1", {{"bInterfaceNumber", "01"}}},
        {"usb", "1-2", {{"idVendor", Hex4(vendor, false)}, {"idProduct", Hex4(product, false)}}},
        {"usb", "usb1", {{"idVendor", "1d6b"}, {"idProduct", "0002"}}}};
}

// A hidraw node of a Bluetooth LE device (HID over GATT through uhid): no USB device above it.
Chain BluetoothNode(int vendor, int product) {
    return {{"hidraw", "hidraw5", {}},
            {"hid", "0005:" + Hex4(vendor, true) + ":" + Hex4(product, true) + ".0007", {}},
            {"misc", "uhid", {}}};
}

struct Entry {
    std::string key;  // "SUBSYSTEM", "KERNELS", "ATTRS{idVendor}", "TAG"...
    std::string op;   // "==", "+="...
    std::string value;
};

// Splits a rule line into its entries; false when a part is not KEY OP "VALUE".
bool ParseRule(const std::string& line, std::vector<Entry>& entries) {
    size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == ',')) {
            ++i;
        }
        if (i == line.size()) {
            break;
        }
        const size_t opAt = line.find_first_of("=+!:", i);
        if (opAt == std::string::npos || opAt + 2 >= line.size()) {
            return false;
        }
        Entry entry;
        entry.key = line.substr(i, opAt - i);
        entry.op = line.substr(opAt, 2);
        if (entry.op != "==" && entry.op != "!=" && entry.op != "+=" && entry.op != ":=") {
            entry.op = line.substr(opAt, 1);
            if (entry.op != "=") {
                return false;
            }
        }
        size_t quote = opAt + entry.op.size();
        if (quote >= line.size() || line[quote] != '"') {
            return false;
        }
        const size_t end = line.find('"', quote + 1);
        if (end == std::string::npos) {
            return false;
        }
        entry.value = line.substr(quote + 1, end - quote - 1);
        entries.push_back(entry);
        i = end + 1;
    }
    return !entries.empty();
}

bool Glob(const std::string& pattern, const std::string& text) {
    return fnmatch(pattern.c_str(), text.c_str(), 0) == 0;
}

// udev's matching for the keys the rules use: SUBSYSTEM and KERNEL look at the node, the
// plural keys (KERNELS, SUBSYSTEMS, ATTRS{...}) must all hold on one device of the chain.
bool Matches(const std::vector<Entry>& rule, const Chain& chain) {
    std::vector<Entry> parentKeys;
    for (const Entry& e : rule) {
        if (e.op != "==") {
            continue;
        }
        if (e.key == "SUBSYSTEM") {
            if (!Glob(e.value, chain[0].subsystem)) {
                return false;
            }
        } else if (e.key == "KERNEL") {
            if (!Glob(e.value, chain[0].kernel)) {
                return false;
            }
        } else {
            parentKeys.push_back(e);
        }
    }
    for (const SysDevice& device : chain) {
        bool all = true;
        for (const Entry& e : parentKeys) {
            if (e.key == "KERNELS") {
                all = all && Glob(e.value, device.kernel);
            } else if (e.key == "SUBSYSTEMS") {
                all = all && Glob(e.value, device.subsystem);
            } else if (e.key.rfind("ATTRS{", 0) == 0 && e.key.back() == '}') {
                const auto it = device.attrs.find(e.key.substr(6, e.key.size() - 7));
                all = all && it != device.attrs.end() && Glob(e.value, it->second);
            } else {
                ADD_FAILURE() << "the model does not know the key " << e.key;
                return false;
            }
        }
        if (all) {
            return true;
        }
    }
    return false;
}

struct RulesFile {
    std::vector<std::string> comments;
    std::vector<std::vector<Entry>> rules;
    std::vector<std::string> bad;  // lines that are neither comment, blank nor a rule
};

RulesFile Parse(const std::string& text) {
    RulesFile file;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty()) {
            continue;
        }
        if (line[0] == '#') {
            file.comments.push_back(line);
            continue;
        }
        std::vector<Entry> entries;
        if (ParseRule(line, entries)) {
            file.rules.push_back(entries);
        } else {
            file.bad.push_back(line);
        }
    }
    return file;
}

// True when some rule of the file matches the chain and tags the node "uaccess".
bool GrantsAccess(const RulesFile& file, const Chain& chain) {
    for (const auto& rule : file.rules) {
        if (!Matches(rule, chain)) {
            continue;
        }
        for (const Entry& e : rule) {
            if (e.key == "TAG" && e.op == "+=" && e.value == "uaccess") {
                return true;
            }
        }
    }
    return false;
}

// Every rule does one thing only: tag the node. Nothing changes its mode, owner, or runs a
// program.
void ExpectOnlyTags(const RulesFile& file) {
    EXPECT_TRUE(file.bad.empty()) << "unreadable line: " << file.bad.front();
    for (const auto& rule : file.rules) {
        for (const Entry& e : rule) {
            EXPECT_TRUE(e.op == "==" || (e.key == "TAG" && e.op == "+=" && e.value == "uaccess"))
                << e.key << e.op << "\"" << e.value << "\"";
        }
    }
}

Chain NodeOf(const device::DeviceDescriptor& mode) {
    return mode.mode == device::kModeBluetooth ? BluetoothNode(mode.vendorId, mode.productId)
                                               : UsbNode(mode.vendorId, mode.productId);
}

TEST(UdevRules, ShippedCatalogueGivesEveryModeOfEveryMouseAccess) {
    DeviceCatalogue catalogue;
    NullTarget target;
    ASSERT_TRUE(catalogue.Load(std::string(VARNETH_SOURCE_DIR) + "/data/config.xml", target));
    ASSERT_FALSE(catalogue.Modes().empty());
    const std::string text = UdevRules::FileText(catalogue);
    const RulesFile file = Parse(text);
    ExpectOnlyTags(file);
    EXPECT_NE(text.find("version " + std::string("1.0.0")), std::string::npos) << text;
    EXPECT_EQ(file.rules.size(), catalogue.Modes().size()) << text;
    for (const device::DeviceDescriptor& mode : catalogue.Modes()) {
        EXPECT_TRUE(GrantsAccess(file, NodeOf(mode)))
            << "mode " << mode.mode << " " << std::hex << mode.vendorId << ":" << mode.productId
            << "\n"
            << text;
    }
    // Nobody else's device, and not the USB device of the same vendor with another product.
    EXPECT_FALSE(GrantsAccess(file, UsbNode(0x046D, 0xC077)));
    EXPECT_FALSE(GrantsAccess(file, UsbNode(0x5A17, 0x0FFF)));
    EXPECT_FALSE(GrantsAccess(file, BluetoothNode(0x5A17, 0x1001)));
}

// A catalogue of the test's own: upper- and lower-case ids, all four modes, a second mouse of
// another device type, modes whose ids name no device, and texts that try to break out of
// their comment.
TEST(UdevRules, WrittenCatalogueEveryModeAndOnlyTheCatalogue) {
    const std::string folder = testing_support::MakeTempFolder("udev");
    const std::string path = folder + "/config.xml";
    ASSERT_TRUE(testing_support::WriteFile(
        path,
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<config><device>\n"
        "<mouse name=\"Alpha&#10;KERNEL==&quot;*&quot;, MODE=&quot;0666&quot;\" "
        "device_type=\"101\" device_attr=\"Alpha\">\n"
        "<mode value=\"0\" desc=\"cable\" vid=\"0xabcd\" pid=\"0X00EF\"/>\n"
        "<mode value=\"1\" desc=\"dongle&#13;&#10;RUN+=&quot;/bin/sh&quot;\" vid=\"ABCD\" "
        "pid=\"0x0102\"/>\n"
        "<mode value=\"2\" desc=\"air\" vid=\"0xABCD\" pid=\"0xbeef\"/>\n"
        "<mode value=\"3\" desc=\"dongle 2\" vid=\"0x0001\" pid=\"0x0000\"/>\n"
        "<mode value=\"0\" desc=\"no ids\" vid=\"\" pid=\"\"/>\n"
        "<mode value=\"0\" desc=\"too wide\" vid=\"0x1ABCD\" pid=\"0x0001\"/>\n"
        "</mouse>\n"
        "<mouse name=\"Бета 鼠标\" device_type=\"7\" device_attr=\"Beta\">\n"
        "<mode value=\"2\" desc=\"Bluetooth\" vid=\"0x0A0B\" pid=\"0x0C0D\"/>\n"
        "</mouse>\n"
        "</device><software caption=\"x\" version=\"2.5-test\"/></config>\n"));
    DeviceCatalogue catalogue;
    NullTarget target;
    ASSERT_TRUE(catalogue.Load(path, target));
    ASSERT_EQ(catalogue.Modes().size(), 7u);

    const std::string text = UdevRules::FileText(catalogue);
    const RulesFile file = Parse(text);
    ExpectOnlyTags(file);
    EXPECT_NE(text.find("version 2.5-test"), std::string::npos) << text;
    EXPECT_NE(text.find("Бета 鼠标"), std::string::npos) << text;

    struct Case {
        Chain node;
        bool access;
    };
    const Case cases[] = {
        {UsbNode(0xABCD, 0x00EF), true},         // mode 0
        {UsbNode(0xABCD, 0x0102), true},         // mode 1
        {BluetoothNode(0xABCD, 0xBEEF), true},   // mode 2
        {UsbNode(0x0001, 0x0000), true},         // mode 3
        {BluetoothNode(0x0A0B, 0x0C0D), true},   // the second mouse, whatever its device type
        {UsbNode(0xABCD, 0xBEEF), false},        // the Bluetooth ids over USB
        {BluetoothNode(0xABCD, 0x00EF), false},  // the cable's ids over Bluetooth
        {UsbNode(0x0000, 0x0000), false},       {UsbNode(0xABCD, 0x0001), false},
        {UsbNode(0x1234, 0x5678), false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(GrantsAccess(file, c.node), c.access) << c.node[1].kernel << "\n" << text;
    }
    // One rule per mode that names a device; the two that do not are said so in a comment.
    EXPECT_EQ(file.rules.size(), 5u) << text;
    size_t without = 0;
    for (const std::string& comment : file.comments) {
        without += comment.find("no rule") != std::string::npos ? 1 : 0;
    }
    EXPECT_EQ(without, 2u) << text;
}

TEST(UdevRules, CatalogueTextsStayInTheirComment) {
    EXPECT_EQ(UdevRules::CommentText(u"a\nb\r\tc\u2028d\u0085e\x7f"), "a b  c d e ");
    EXPECT_EQ(UdevRules::CommentText(u"Мышь 1"), "Мышь 1");
}

TEST(UdevRules, MissingCatalogueGivesTheHeaderOnly) {
    DeviceCatalogue catalogue;
    NullTarget target;
    EXPECT_FALSE(catalogue.Load(testing_support::MakeTempFolder("none") + "/config.xml", target));
    const std::string text = UdevRules::FileText(catalogue);
    const RulesFile file = Parse(text);
    EXPECT_TRUE(file.rules.empty());
    EXPECT_TRUE(file.bad.empty());
    EXPECT_NE(text.find("version unknown"), std::string::npos) << text;
}

}  // namespace
