// A catalogue's database name becomes part of a file name in the data folder: only a plain file
// name is taken, so no catalogue can put the database anywhere else.
#include <gtest/gtest.h>

#include <string>

#include "base/Utf.h"
#include "device/DeviceCatalogue.h"
#include "platform/SettingsKey.h"
#include "support/TempHome.h"

namespace {

using device::DeviceCatalogue;

// A catalogue target whose three callbacks do nothing, so Load can run here without a device
// manager behind it.
class NoTarget : public device::CatalogueTarget {
  public:
    void ClearSupportedIds() override {}
    void SetDeviceTypeFilter(int) override {}
    void ClearActiveConnectionCache() override {}
};

TEST(CatalogueDatabaseName, OnlyAPlainFileNameIsTaken) {
    struct Case {
        const char* name;
        bool plain;
    };
    const Case cases[] = {
        {"VarnethM1", true},    {"", true},           {"M1 wireless", true}, {"a.b", true},
        {"../../x", false},     {"..", false},        {"a..b", false},       {"sub/name", false},
        {"/etc/passwd", false}, {"sub\\name", false}, {"tab\tname", false},  {"new\nline", false},
    };
    for (const Case& c : cases) {
        // The name goes into the failure message, so a failing row of the table can be told apart
        // from the others.
        EXPECT_EQ(DeviceCatalogue::IsPlainDatabaseName(base::Utf8ToUtf16(c.name)), c.plain)
            << c.name;
    }
}

// The mouse whose database name climbs out of the folder is dropped, and so is its mode. Only the
// mouse named Plain is left, with its one mode of product id 0x1002, so both lists hold exactly
// one entry.
TEST(CatalogueDatabaseName, AMouseWithAnotherNameIsLeftOutWithItsModes) {
    platform::SettingsKey key;
    // The settings key is created when opening finds none, before the catalogue is loaded.
    if (key.Open() == platform::SettingsKey::OpenResult::NotFound) {
        ASSERT_TRUE(key.Create());
    }
    const std::string path = testing_support::MakeTempFolder("catalogue") + "/config.xml";
    ASSERT_TRUE(testing_support::WriteFile(
        path,
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<config>\r\n<device>\r\n"
        "<mouse name=\"Escaping\" device_type=\"101\" device_attr=\"../../x\">\r\n"
        "<mode value=\"0\" vid=\"5A17\" pid=\"1001\" hid_interface=\"VID_5A17&amp;PID_1001\"/>\r\n"
        "</mouse>\r\n"
        "<mouse name=\"Plain\" device_type=\"101\" device_attr=\"VarnethM1\">\r\n"
        "<mode value=\"1\" vid=\"5A17\" pid=\"1002\" hid_interface=\"VID_5A17&amp;PID_1002\"/>\r\n"
        "</mouse>\r\n</device>\r\n</config>\r\n"));
    DeviceCatalogue catalogue;
    NoTarget target;
    ASSERT_TRUE(catalogue.Load(path, target));
    ASSERT_EQ(catalogue.Mice().size(), 1u);
    EXPECT_EQ(catalogue.Mice()[0].databaseName, u"VarnethM1");
    ASSERT_EQ(catalogue.Modes().size(), 1u);
    // 0x1002 is the product id of the kept mouse's mode; 0x1001 would mean the escaping mouse's
    // mode had stayed in the list.
    EXPECT_EQ(catalogue.Modes()[0].productId, 0x1002);
}

}  // namespace
