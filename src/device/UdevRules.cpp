/*
 * Builds the text of a udev rules file from the device catalogue, and the advice shown when device
 * nodes could not be opened. FileText writes a fixed header, then, for each catalogue mode, a
 * comment line and the rule that RuleFor formats from the mode's numeric ids. Catalogue strings
 * only pass through CommentText, which blanks out control and line-separator characters so they
 * stay inside their comment line. AccessAdvice joins the denied node paths into a sentence and
 * appends the install commands.
 */
#include "device/UdevRules.h"

#include <cstdio>

#include "base/Utf.h"

namespace device {

namespace {

// The Linux bus number of Bluetooth in the name of a HID device.
constexpr char kBluetoothBus[] = "0005";

// The rules print ids with four hex digits, so a negative value or one above 16 bits could not
// name a USB device and is rejected.
bool IsUsbId(int id) {
    return id >= 0 && id <= 0xFFFF;
}

}  // namespace

std::string UdevRules::RuleFor(const DeviceDescriptor& mode) {
    // Both ids zero is rejected, but a single zero id still gets a rule; for example, vendor
    // 0x10000 gives an empty string.
    if (!IsUsbId(mode.vendorId) || !IsUsbId(mode.productId) ||
        (mode.vendorId == 0 && mode.productId == 0)) {
        return {};
    }
    // Both ids are checked to fit in four hex digits, so the longer USB line stays well under 100
    // characters and fits this buffer.
    char buffer[160];
    // Bluetooth nodes have no USB parent to match, so the match is on the kernel device name in
    // upper-case hex; vendor 0x5A17 and product 0x1003 give "0005:5A17:1003.*".
    if (mode.mode == kModeBluetooth) {
        std::snprintf(buffer, sizeof buffer,
                      "SUBSYSTEM==\"hidraw\", KERNELS==\"%s:%04X:%04X.*\", TAG+=\"uaccess\"",
                      kBluetoothBus, static_cast<unsigned>(mode.vendorId),
                      static_cast<unsigned>(mode.productId));
    } else {
        // sysfs writes the USB ids in lower-case hex.
        std::snprintf(buffer, sizeof buffer,
                      "SUBSYSTEM==\"hidraw\", ATTRS{idVendor}==\"%04x\", "
                      "ATTRS{idProduct}==\"%04x\", TAG+=\"uaccess\"",
                      static_cast<unsigned>(mode.vendorId), static_cast<unsigned>(mode.productId));
    }
    return buffer;
}

std::string UdevRules::AccessAdvice(const std::vector<std::string>& nodes) {
    std::string names;
    for (size_t i = 0; i < nodes.size(); ++i) {
        if (i > 0) {
            // Three nodes a, b, c read "a, b and c", and one node gets no separator; an empty list
            // leaves the parentheses empty.
            names += i + 1 == nodes.size() ? " and " : ", ";
        }
        names += nodes[i];
    }
    std::string text = "the mouse is connected, but this user may not open it (permission denied: ";
    text += names;
    text +=
        ").\nInstall the udev rules that give the user at the seat access to it (the "
        "package installs them), then unplug the mouse and plug it in again:\n"
        "  varneth-cli udev-rules | sudo tee /etc/udev/rules.d/";
    text += kFileName;
    text += "\n  sudo udevadm control --reload-rules";
    return text;
}

std::string UdevRules::CommentText(std::u16string_view text) {
    std::u16string safe(text);
    for (char16_t& c : safe) {
        // Replaces the C0 controls, DEL, the C1 controls and the two Unicode line and paragraph
        // separators; surrogates are left alone, so pairs still convert to UTF-8.
        if (c < 0x20 || c == 0x7F || (c >= 0x80 && c < 0xA0) || c == 0x2028 || c == 0x2029) {
            c = u' ';
        }
    }
    return base::Utf16ToUtf8(safe);
}

std::string UdevRules::FileText(const DeviceCatalogue& catalogue) {
    const std::u16string& version = catalogue.Software().version;
    std::string text;
    text += "# Lets the user at the seat open the mouse's HID interfaces without root.\n";
    text += "# Generated from the device catalogue, version ";
    text += version.empty() ? std::string("unknown") : CommentText(version);
    text += ", by: varneth-cli udev-rules\n";
    text += "# Install it as /etc/udev/rules.d/";
    text += kFileName;
    text += " (the package puts it in /usr/lib/udev/rules.d),\n";
    text +=
        "# then run: udevadm control --reload-rules && udevadm trigger --subsystem-match=hidraw\n";
    text += "# and plug the mouse in again. The \"uaccess\" tag has to be set before\n";
    text += "# 73-seat-late.rules, which turns it into access for the seat's user.\n";
    for (const DeviceDescriptor& mode : catalogue.Modes()) {
        text += "\n# ";
        text += CommentText(mode.name);
        text += ", mode " + std::to_string(mode.mode);
        if (!mode.description.empty()) {
            text += " (" + CommentText(mode.description) + ")";
        }
        const std::string rule = RuleFor(mode);
        // A mode whose ids name no device is still listed, with the reason ending its comment line
        // instead of a rule.
        if (rule.empty()) {
            text += ": its ids name no device, no rule\n";
            continue;
        }
        text += "\n" + rule + "\n";
    }
    return text;
}

}  // namespace device
