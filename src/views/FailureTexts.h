#pragma once

#include <QString>
#include <optional>
#include <vector>

#include "app/JobOutcome.h"
#include "store/DatabaseState.h"
#include "views/pages/PageServices.h"

namespace views {

// The language texts of the window's failure messages.
inline constexpr int kTextNotAppliedCaption = 213;   // caption: the settings were not applied
inline constexpr int kTextApplyFailed = 214;         // could not apply the settings
inline constexpr int kTextResetFailed = 215;         // could not restore the profile's defaults
inline constexpr int kTextReadFailed = 216;          // could not read the mouse's settings
inline constexpr int kTextFactoryResetFailed = 217;  // could not restore the factory settings
inline constexpr int kTextImportFailed = 218;        // could not import the profile
inline constexpr int kTextExportFailed = 219;        // could not export the profile
inline constexpr int kTextStoreUnreadable = 220;     // why: the database could not be read
inline constexpr int kTextStoreUnwritable = 221;     // why: the database did not take the values
inline constexpr int kTextNotAcknowledged = 222;     // why: the mouse did not answer
inline constexpr int kTextDisconnected = 223;        // why: the connection to the mouse was lost
inline constexpr int kTextDatabaseCaption = 224;     // caption: the settings database
inline constexpr int kTextDatabaseUnusable = 225;    // the settings database cannot be used:
inline constexpr int kTextDatabaseNotOurs = 226;     // why: not ours, or damaged
inline constexpr int kTextDatabaseLocked = 227;      // why: another program holds it
inline constexpr int kTextDatabaseUnreadable = 228;  // why: it cannot be read
inline constexpr int kTextDatabaseNotCreated = 229;  // why: it cannot be made
inline constexpr int kTextChangeNotSaved = 230;      // could not save the change

using pages::MessageTexts;

// The message of `texts` in the current language: each line a paragraph of its own, `path`
// (when given) in a paragraph after the first.
QString MessageText(const MessageTexts& texts, const QString& path = QString());

// The sentence saying why a job failed; 0 for a job that did its work.
int FailureReasonText(protocol::JobResult result);

// What the window says when a job the user started or waits for failed: what could not be done,
// then why. Nothing for a job that succeeded and for the jobs whose failures stay quiet (the
// profile reload, the light mode and DPI stage sends, the reads of the mouse the device side
// makes on its own): the store keeps what the user chose, and the next upload delivers it.
std::optional<MessageTexts> JobFailureTexts(const app::JobOutcome& outcome);

// What a page says once when the store refused a change the user made on it (the page then
// shows the stored state again, and nothing of the change is sent to the mouse).
MessageTexts StoreRefusedTexts();

// What the window says before it closes when the settings database cannot be used: the first
// line is followed by the file's path, then why. Nothing for a usable or read-only file.
std::optional<MessageTexts> DatabaseProblemTexts(store::DatabaseState state);

}  // namespace views
