/*
 * Turns job results and database states into language-text keys and joins those keys into the
 * window's message text. JobFailureTexts, StoreRefusedTexts and DatabaseProblemTexts each build a
 * caption plus lines: what could not be done, then why. FailureReasonText supplies the "why" key
 * for a job, with 0 standing for no reason. MessageText then loads every key in the current
 * language and can place a file path after the first line.
 */
#include "views/FailureTexts.h"

#include <QStringList>

#include "app/DeviceCommand.h"
#include "i18n/LanguageFile.h"

namespace views {

namespace {

// Caption of the reset failure (as the reset's own question), of the read failure (the profile
// bar's button) and of the factory reset failure (as its confirmation).
constexpr int kTextResetCaption = 201;
constexpr int kTextReadCaption = 21;
constexpr int kTextFactoryResetCaption = 670;

}  // namespace

// Each key is loaded in order, and the path goes in right after the first loaded line; the
// size()==1 test makes sure it is inserted only once. For example, lines {225, 228} with path
// "C:/s.db" give three paragraphs: text 225, the path, text 228. With no lines at all the result
// is an empty string, and the path is dropped.
QString MessageText(const MessageTexts& texts, const QString& path) {
    QStringList lines;
    for (int key : texts.lines) {
        lines << QString::fromStdU16String(i18n::LoadText(key));
        if (lines.size() == 1 && !path.isEmpty()) {
            lines << path;
        }
    }
    return lines.join(QLatin1Char('\n'));
}

// Each enumerator has its own case. The return after the switch only handles a value outside them,
// which then reads as a lost connection.
int FailureReasonText(protocol::JobResult result) {
    switch (result) {
        case protocol::JobResult::Done:
            return 0;
        case protocol::JobResult::StoreUnreadable:
            return kTextStoreUnreadable;
        case protocol::JobResult::StoreUnwritable:
            return kTextStoreUnwritable;
        case protocol::JobResult::NotAcknowledged:
            return kTextNotAcknowledged;
        case protocol::JobResult::Disconnected:
            return kTextDisconnected;
    }
    return kTextDisconnected;
}

// Every listed job gets its own caption and its own "could not" line, followed by the shared
// reason key. Any other job code falls to default and stays quiet.
std::optional<MessageTexts> JobFailureTexts(const app::JobOutcome& outcome) {
    if (outcome.Succeeded()) {
        return std::nullopt;
    }
    const int reason = FailureReasonText(outcome.result);
    switch (outcome.code) {
        case app::JOB_UPLOAD_PROFILE:
            return MessageTexts{kTextNotAppliedCaption, {kTextApplyFailed, reason}};
        case app::JOB_RESET_PROFILE:
            return MessageTexts{kTextResetCaption, {kTextResetFailed, reason}};
        case app::JOB_READ_DEVICE:
            return MessageTexts{kTextReadCaption, {kTextReadFailed, reason}};
        case app::JOB_FACTORY_RESET:
            return MessageTexts{kTextFactoryResetCaption, {kTextFactoryResetFailed, reason}};
        default:
            return std::nullopt;
    }
}

MessageTexts StoreRefusedTexts() {
    return MessageTexts{kTextDatabaseCaption, {kTextChangeNotSaved, kTextStoreUnwritable}};
}

// Ten states fold into no message or one of four reasons. Every remaining case sets reason; only a
// value outside the enumerators would leave it at 0.
std::optional<MessageTexts> DatabaseProblemTexts(store::DatabaseState state) {
    int reason = 0;
    switch (state) {
        case store::DatabaseState::Usable:
        case store::DatabaseState::ReadOnly:
            return std::nullopt;
        case store::DatabaseState::Empty:
        case store::DatabaseState::NotADatabase:
        case store::DatabaseState::OtherSchema:
        case store::DatabaseState::MissingColumn:
            reason = kTextDatabaseNotOurs;
            break;
        case store::DatabaseState::Locked:
            reason = kTextDatabaseLocked;
            break;
        case store::DatabaseState::CannotCreate:
            reason = kTextDatabaseNotCreated;
            break;
        case store::DatabaseState::NotOpened:
        case store::DatabaseState::NotAFile:
        case store::DatabaseState::Unreadable:
            reason = kTextDatabaseUnreadable;
            break;
    }
    return MessageTexts{kTextDatabaseCaption, {kTextDatabaseUnusable, reason}};
}

}  // namespace views
