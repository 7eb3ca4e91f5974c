#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "device/DeviceCatalogue.h"
#include "device/DeviceDescriptor.h"

namespace device {

// The udev rules that let the user at the seat open the mouse's HID interfaces without root.
//
// A hidraw node is readable and writable by root only. A rule that tags the node "uaccess"
// makes logind give the user of the active session access to it while that user is at the
// seat; the tag must be set before the rule that applies it (73-seat-late.rules), so the file
// is named 70-varneth.rules. The rules come from the device catalogue: one rule per connection
// mode of every mouse it lists, so a new model in config.xml needs no code.
//
// - A mode over USB (cable, receiver) matches the hidraw nodes below the USB device with the
//   mode's vendor and product ids:
//     SUBSYSTEM=="hidraw", ATTRS{idVendor}=="5a17", ATTRS{idProduct}=="1001", TAG+="uaccess"
// - Bluetooth LE (mode 2) has no USB device above the node; the HID device the node belongs to
//   is named "<bus>:<vendor>:<product>.<instance>" in upper-case hex, bus 0005 for Bluetooth:
//     SUBSYSTEM=="hidraw", KERNELS=="0005:5A17:1003.*", TAG+="uaccess"
//
// Every rule follows a comment naming the mouse and the mode. Catalogue texts only ever reach
// comments, with line breaks and other control characters replaced, so no catalogue can add a
// rule of its own; the ids are numbers written by this code.
class UdevRules {
  public:
    // The file the rules are installed as (in /usr/lib/udev/rules.d or /etc/udev/rules.d).
    static constexpr char kFileName[] = "70-varneth.rules";

    // The rule line of one catalogue mode, without a line break; empty when the mode's ids
    // cannot name a device (both zero, or one of them beyond 16 bits).
    static std::string RuleFor(const DeviceDescriptor& mode);

    // The whole rules file for the modes of a loaded catalogue: a header naming the catalogue's
    // version, then for every mode its comment line and its rule (or a comment saying why it
    // has none). Lines end in '\n'.
    static std::string FileText(const DeviceCatalogue& catalogue);

    // What the command line says when supported interfaces were found but could not be opened
    // for want of access rights (DeviceManager::DeniedNodes, not empty): which nodes, and the
    // cure (install these rules, then plug the mouse in again), in plain words without a final
    // line break.
    static std::string AccessAdvice(const std::vector<std::string>& nodes);

    // A catalogue text made safe for a comment line: UTF-8, with every control character
    // (line breaks included) replaced by a space.
    static std::string CommentText(std::u16string_view text);
};

}  // namespace device
