// The window's failure messages: which failures have one, and that each one has its texts and
// fits its message box in every language. Written out for a look when VARNETH_VIEWS_GALLERY names
// a folder.
#include <gtest/gtest.h>

#include <QFontMetrics>
#include <QImage>
#include <QWidget>
#include <cstdlib>

#include "app/DeviceCommand.h"
#include "i18n/Language.h"
#include "i18n/LanguageFile.h"
#include "views/CUIMessageBox.h"
#include "views/FailureTexts.h"
#include "views/peliskui/MText.h"

namespace {

using protocol::JobResult;
using views::MessageTexts;

constexpr JobResult kFailures[] = {JobResult::StoreUnreadable, JobResult::StoreUnwritable,
                                   JobResult::NotAcknowledged, JobResult::Disconnected};

// Where the program keeps its database, as long as it gets for a user with a long name.
const QString kPath = QStringLiteral(
    "/home/someone.with.a.long.name/Documents/Varneth software MouseDbFiles/db/"
    "VarnethM1_data_trq.db");

QString Text(int key) {
    return QString::fromStdU16String(i18n::LoadText(key));
}

TEST(FailureMessages, OnlyTheJobsTheUserStartedSayTheyFailed) {
    for (JobResult failure : kFailures) {
        const int reason = views::FailureReasonText(failure);
        EXPECT_NE(reason, 0);
        const std::pair<int, MessageTexts> shown[] = {
            {app::JOB_UPLOAD_PROFILE,
             {views::kTextNotAppliedCaption, {views::kTextApplyFailed, reason}}},
            {app::JOB_READ_DEVICE, {21, {views::kTextReadFailed, reason}}},
            {app::JOB_RESET_PROFILE, {201, {views::kTextResetFailed, reason}}},
            {app::JOB_FACTORY_RESET, {670, {views::kTextFactoryResetFailed, reason}}},
        };
        for (const auto& [code, texts] : shown) {
            EXPECT_EQ(views::JobFailureTexts({code, failure}), texts) << code;
            EXPECT_EQ(views::JobFailureTexts({code, JobResult::Done}), std::nullopt) << code;
        }
        // The store keeps what the user chose for these; the next upload delivers it.
        for (int code : {app::JOB_SYNC_ONCE, app::JOB_DEVICE_ARRIVED, app::JOB_DEVICE_REMOVED,
                         app::JOB_RELOAD_PROFILE, app::JOB_WRITE_LIGHT, app::JOB_SEND_DPI}) {
            EXPECT_EQ(views::JobFailureTexts({code, failure}), std::nullopt) << code;
        }
    }
    EXPECT_EQ(views::DatabaseProblemTexts(store::DatabaseState::Usable), std::nullopt);
    EXPECT_EQ(views::DatabaseProblemTexts(store::DatabaseState::ReadOnly), std::nullopt);
}

// Every message the window can show for a failure, in each language: every text is there, and
// the message fits the box's message area with a font of at least 12 pixels, no line wider
// than the area.
TEST(FailureMessages, EachMessageHasItsTextsAndFitsItsBox) {
    struct Message {
        std::string name;
        MessageTexts texts;
        QString path;
    };
    std::vector<Message> messages;
    for (int code : {app::JOB_UPLOAD_PROFILE, app::JOB_READ_DEVICE, app::JOB_RESET_PROFILE,
                     app::JOB_FACTORY_RESET}) {
        for (JobResult failure : kFailures) {
            messages.push_back(
                {"job-" + std::to_string(code) + "-" + std::to_string(static_cast<int>(failure)),
                 *views::JobFailureTexts({code, failure}),
                 {}});
        }
    }
    messages.push_back(
        {"import", {113, {views::kTextImportFailed, views::kTextStoreUnwritable}}, {}});
    messages.push_back(
        {"export", {114, {views::kTextExportFailed, views::kTextStoreUnreadable}}, {}});
    for (store::DatabaseState state :
         {store::DatabaseState::NotOpened, store::DatabaseState::CannotCreate,
          store::DatabaseState::NotAFile, store::DatabaseState::Unreadable,
          store::DatabaseState::Empty, store::DatabaseState::NotADatabase,
          store::DatabaseState::OtherSchema, store::DatabaseState::MissingColumn,
          store::DatabaseState::Locked}) {
        messages.push_back({"database-" + std::to_string(static_cast<int>(state)),
                            *views::DatabaseProblemTexts(state), kPath});
    }
    // Written out: the apply that the mouse did not answer, the longest job message and each
    // database reason.
    const auto drawn = [](const std::string& name) {
        return name == "job-6-3" || name == "job-15-2" || name.rfind("database-", 0) == 0;
    };
    const char* gallery = std::getenv("VARNETH_VIEWS_GALLERY");

    for (int language : {i18n::kEnglish, i18n::kRussian, i18n::kChinese}) {
        i18n::SetCurrentLanguage(language);
        for (const Message& message : messages) {
            SCOPED_TRACE(std::to_string(language) + " " + message.name);
            EXPECT_FALSE(Text(message.texts.caption).isEmpty());
            for (int line : message.texts.lines) {
                EXPECT_FALSE(Text(line).isEmpty()) << line;
            }
            const QString text = views::MessageText(message.texts, message.path);
            if (!message.path.isEmpty()) {
                EXPECT_TRUE(text.contains(QLatin1Char('\n') + message.path + QLatin1Char('\n')));
            }

            CUIMessageBox box(Text(message.texts.caption), text, CUIMessageBox::kStyleOk);
            ASSERT_TRUE(box.CreateBox(nullptr));
            auto* area = dynamic_cast<PeliskUI::MText*>(box.GetControl(32));
            ASSERT_NE(area, nullptr);
            ASSERT_EQ(area->GetTitle(), text);
            const QRect room = area->rect();
            QFont font = area->TitleFont();
            font.setPixelSize(12);
            const QRect needed =
                QFontMetrics(font).boundingRect(room, Qt::AlignCenter | Qt::TextWordWrap, text);
            EXPECT_LE(needed.height(), room.height());
            EXPECT_LE(needed.width(), room.width());

            if (gallery && drawn(message.name)) {
                box.GetSafeHwnd()->show();
                box.GetSafeHwnd()->grab().save(QString::fromLocal8Bit(gallery) +
                                               QStringLiteral("/failure-%1-%2.png")
                                                   .arg(language)
                                                   .arg(QString::fromStdString(message.name)));
            }
        }
    }
    i18n::SetCurrentLanguage(i18n::kEnglish);
}

}  // namespace
