// What --version prints: the program's version, then the software version of the catalogue.
#include <gtest/gtest.h>

#include <string>

#include "options/VersionText.h"
#include "support/TempHome.h"

namespace {

// Each case writes its catalogue to its own numbered file, config0.xml and onward, then checks
// both lines of the text and the complete flag.
TEST(VersionText, NamesTheProgramAndTheCataloguesSoftwareVersion) {
    const std::string folder = testing_support::MakeTempFolder("catalogue");
    struct Case {
        const char* what;
        std::string catalogue;  // empty: no file at all
        std::string secondLine;
        bool complete;
    };
    // All catalogue cases share this device element; the third case shows that a software element
    // placed before it is not read.
    const std::string device =
        "<device><mouse name=\"M\" device_type=\"101\" device_attr=\"M\">"
        "<mode value=\"0\" vid=\"0x5A17\" pid=\"0x1001\" hid_interface=\"X\"/></mouse></device>";
    const Case cases[] = {
        {"version given", "<config>" + device + "<software version=\"2.7.13\"/></config>",
         "software version: 2.7.13", true},
        {"no software element", "<config>" + device + "</config>", "software version: none given",
         true},
        {"software before device is not read",
         "<config><software version=\"9.9\"/>" + device + "</config>",
         "software version: none given", true},
        {"not a catalogue", "<settings/>", "software version: unknown (cannot read", false},
        {"broken file", "<config><device>", "software version: unknown (cannot read", false},
        {"no file", "", "software version: unknown (cannot read", false},
    };
    // n keeps the cases' paths apart; the "no file" case writes nothing, so its path never exists.
    int n = 0;
    for (const Case& c : cases) {
        const std::string path = folder + "/config" + std::to_string(n++) + ".xml";
        if (!c.catalogue.empty()) {
            ASSERT_TRUE(testing_support::WriteFile(path, c.catalogue));
        }
        const options::VersionText version = options::MakeVersionText("varneth", path);
        const std::string firstLine = std::string("varneth ") + VARNETH_VERSION + "\n";
        // A prefix test: the text must begin with "varneth ", VARNETH_VERSION and a newline.
        EXPECT_EQ(version.text.rfind(firstLine, 0), 0u) << c.what << ": " << version.text;
        // A find starting at firstLine.size() that returns that same offset means the second line
        // begins right after the first; for the failure cases secondLine is only the start, so the
        // reason that follows may vary.
        EXPECT_EQ(version.text.find(c.secondLine, firstLine.size()), firstLine.size())
            << c.what << ": " << version.text;
        // The catalogue path must appear in the text in every case, including the cases where it
        // was read without trouble.
        EXPECT_NE(version.text.find(path), std::string::npos) << c.what;
        EXPECT_EQ(version.text.back(), '\n') << c.what;
        EXPECT_EQ(version.complete, c.complete) << c.what;
    }
    EXPECT_EQ(options::ProgramVersion(), VARNETH_VERSION);
}

}  // namespace
