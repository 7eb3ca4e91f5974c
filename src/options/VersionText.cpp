/*
 * Builds the --version text: the program name with its compiled-in version, then a line with the
 * catalogue's software version. complete is set only when the catalogue could be read.
 */
#include "options/VersionText.h"

#include "base/Utf.h"
#include "device/DeviceCatalogue.h"

#ifndef VARNETH_VERSION
#error "VARNETH_VERSION must name the program's version"
#endif

namespace options {

std::string_view ProgramVersion() {
    return VARNETH_VERSION;
}

VersionText MakeVersionText(std::string_view program, const std::string& cataloguePath) {
    // An empty path means the catalogue's default location, which is also the path named in the
    // text.
    const std::string path =
        cataloguePath.empty() ? device::DeviceCatalogue::DefaultPath() : cataloguePath;
    VersionText version;
    version.text = std::string(program) + " " + std::string(ProgramVersion()) + "\n";
    device::DeviceCatalogue catalogue;
    if (!catalogue.Read(path)) {
        version.text +=
            "software version: unknown (cannot read the device catalogue " + path + ")\n";
        return version;
    }
    const std::u16string& software = catalogue.Software().version;
    // A catalogue that gives no software version still counts as complete and prints "none given".
    version.text += "software version: " +
                    (software.empty() ? std::string("none given") : base::Utf16ToUtf8(software)) +
                    " (device catalogue " + path + ")\n";
    version.complete = true;
    return version;
}

}  // namespace options
