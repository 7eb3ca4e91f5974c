// Fuzz target of the settings file: the input is the whole file. Reading the two values must
// give sound numbers; storing the language must read back and keep every other value as it was.
#include <cstdint>
#include <optional>
#include <string>

#include "FuzzSupport.h"
#include "platform/Folders.h"
#include "platform/SettingsKey.h"

namespace {

using fuzz_support::Require;

constexpr const char* kOthers[] = {"DeviceType", "deviceTYPE", "x", "", "LCI", "LCIDX"};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz_support::Folder();
    Require(platform::EnsureFolder(platform::ConfigHome() + "/" + platform::kProductName),
            "the settings folder exists");
    fuzz_support::WriteFile(platform::SettingsKey::Path(), {data, size});

    Require(platform::ReadLanguageSetting() >= 0, "the language is never negative");
    Require(platform::ReadDeviceTypeSetting() >= 0, "the device type is never negative");

    platform::SettingsKey key;
    if (key.Open() != platform::SettingsKey::OpenResult::Opened) {
        return 0;  // too large: treated as unreadable
    }
    std::optional<std::string> before[std::size(kOthers)];
    for (size_t i = 0; i < std::size(kOthers); ++i) {
        before[i] = key.Get(kOthers[i]);
    }
    Require(key.Set("LCID", "1033"), "the value is stored");

    platform::SettingsKey reread;
    Require(reread.Open() == platform::SettingsKey::OpenResult::Opened, "the file reads again");
    Require(reread.Get("LCID") == "1033" && reread.Get("lcid") == "1033", "the value reads back");
    Require(platform::ReadLanguageSetting() == 1033, "the language reads back");
    for (size_t i = 0; i < std::size(kOthers); ++i) {
        Require(reread.Get(kOthers[i]) == before[i], "other values are kept");
    }
    return 0;
}
