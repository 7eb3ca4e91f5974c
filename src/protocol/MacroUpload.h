#pragma once

#include <optional>
#include <vector>

#include "device/DeviceManager.h"
#include "protocol/CommandReport.h"
#include "protocol/JobResult.h"
#include "protocol/MacroImage.h"
#include "store/ProfileDatabase.h"

namespace protocol {

// The macro image of every macro in the store, in listing order (ascending id) with each
// macro's steps in record_index order; built with BuildMacroImage, so it keeps to the image's
// limits. The listing is read as one consistent picture of the store. A macro list that cannot
// be read gives the image of no macro.
MacroImage MacroImageOf(store::ProfileDatabase& db);
// The same; nothing when the store cannot give the macros or their steps.
std::optional<MacroImage> MacroImageChecked(store::ProfileDatabase& db);

// The requests that send an image: one CMD_MACRO_DATA per 56-byte chunk (the last one shorter),
// with the chunk's offset in the image, then CMD_MACRO_DONE.
std::vector<CommandReport> MacroUploadReports(const MacroImage& image);

// Sends MacroImageChecked to the mouse, stopping at the first request it does not acknowledge;
// StoreUnreadable, with nothing sent, when the store cannot give the macros. Worker thread.
JobResult UploadMacros(device::DeviceManager& dm, store::ProfileDatabase& db);

}  // namespace protocol
