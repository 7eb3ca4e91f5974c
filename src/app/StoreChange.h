#pragma once

#include <cstdint>

namespace app {

// What changed in the store (or in what the device side keeps for the pages), as the device side
// tells the window's pages. The store is always written before the notice is sent: a page that
// gets a notice re-reads what concerns it from the store and ignores the rest.
enum class StoreChange : uint32_t {
    kProfiles = 1u << 0,      // the profile list and the current profile
    kButtons = 1u << 1,       // the current profile's button assignments; no button stays selected
    kMacros = 1u << 2,        // the macro list and the macros' steps
    kPerformance = 1u << 3,   // every performance value of the current profile
    kDpiStage = 1u << 4,      // only the current DPI stage ("dpi_index"), changed on the mouse
    kReportRate = 1u << 5,    // only the report rate ("report_rate"), changed on the mouse
    kLightMode = 1u << 6,     // only the light mode ("light_mode"), changed on the mouse
    kFirmware = 1u << 7,      // the mouse's firmware version text (kept by the window, not stored)
    kFactoryReset = 1u << 8,  // the whole store was emptied and rebuilt: editors close
    // Comes with kButtons when the profile bar restored the current profile's defaults: the key
    // page selects its first button instead of dropping the selection.
    kProfileDefaults = 1u << 9,
};

// A set of StoreChange values.
class StoreChanges {
  public:
    constexpr StoreChanges() = default;
    constexpr StoreChanges(StoreChange change) : m_bits(static_cast<uint32_t>(change)) {}

    // True when `change` is in the set.
    constexpr bool Has(StoreChange change) const {
        return (m_bits & static_cast<uint32_t>(change)) != 0;
    }
    // True when any value of `changes` is in the set.
    constexpr bool HasAny(StoreChanges changes) const { return (m_bits & changes.m_bits) != 0; }
    constexpr bool Empty() const { return m_bits == 0; }
    constexpr uint32_t Bits() const { return m_bits; }

    constexpr StoreChanges operator|(StoreChanges other) const {
        StoreChanges both;
        both.m_bits = m_bits | other.m_bits;
        return both;
    }
    constexpr bool operator==(const StoreChanges&) const = default;

  private:
    uint32_t m_bits = 0;
};

constexpr StoreChanges operator|(StoreChange a, StoreChange b) {
    return StoreChanges(a) | StoreChanges(b);
}

}  // namespace app
