// Button entries on the mouse: the store's assignments sent with CMD_WRITE_KEYS, and the entries
// CMD_READ_KEYS returns stored back as assignments.
#include <gtest/gtest.h>

#include <map>
#include <tuple>

#include "DeviceJobTestSupport.h"
#include "protocol/ButtonUpload.h"
#include "protocol/CommandSet.h"
#include "support/SqliteLock.h"

namespace {

using device_job_test::Bytes;
using device_job_test::DeviceJobFixture;
using device_job_test::Frame;
using device_job_test::Hex;

// The eight factory default entries, slot 0 first; slot 8 stays zero.
constexpr char kDefaultEntries[] =
    "20 01 00 00 20 02 00 00 20 04 00 00 20 08 00 00 20 10 00 00 21 55 00 00 21 38 01 00 "
    "21 38 FF 00";

// Fills only the fields the encoder and the tests read. Type, value and value2 become the button's
// function, and desc is the text that is compared after a read.
store::KeyMapping Row(int profile, int keyCode, int type, int value, int value2 = 0,
                      std::u16string desc = u"") {
    store::KeyMapping row;
    row.profile = profile;
    row.key_code = keyCode;
    row.macro_type = type;
    row.macro_value = value;
    row.macro_value2 = value2;
    row.macro_desc = std::move(desc);
    return row;
}

// A profile's rows by button: type, value, value2, text.
using Stored = std::map<int, std::tuple<int, int, int, std::u16string>>;

// Adds store-side helpers to the device fixture: reading one profile's entries, listing a
// profile's rows by button, creating macros, and loading a button block onto the virtual mouse.
class ButtonUploadTest : public DeviceJobFixture {
  protected:
    // Reads a profile's entries; true when they were read and stored.
    bool ReadEntries(int profile) {
        // The read counts only when the mouse accepted the exchange and the job ended Done. An
        // accepted read that the store could not write still returns false.
        protocol::JobResult result = protocol::JobResult::Done;
        return protocol::ReadButtonEntries(manager, db, profile, result) ==
                   protocol::ExchangeResult::Accepted &&
               result == protocol::JobResult::Done;
    }

    // The map is keyed by key_code, so two profiles' rows can be compared as whole maps.
    Stored RowsOf(int profile) {
        std::vector<store::KeyMapping> rows;
        db.ListKeyMappings(profile, rows);
        Stored stored;
        for (const store::KeyMapping& row : rows) {
            stored[row.key_code] = {row.macro_type, row.macro_value, row.macro_value2,
                                    row.macro_desc};
        }
        return stored;
    }

    // Three macros; the third plays five times.
    void AddMacros() {
        // The ids are kept in the order they were added. That order is the listing position the
        // encoder uses, so macroIds[2] is sent as position 2 and position 1 reads back as
        // macroIds[1].
        for (const char16_t* name : {u"one", u"two", u"three"}) {
            macroIds.push_back(db.AddMacro(name));
        }
        store::MacroInfo third;
        ASSERT_TRUE(db.GetMacro(macroIds[2], third));
        // A play count of 5 appears as E[2] = 05 in the entry 70 02 05 00.
        third.play_times = 5;
        ASSERT_TRUE(db.UpdateMacro(macroIds[2], third));
    }

    void SetMouseButtons(int profileIndex, const std::string& entries) {
        // held starts zeroed, so any bytes that the hex text does not fill stay zero.
        sim::VirtualMouse::ButtonEntries held{};
        const std::vector<uint8_t> bytes = Bytes(entries, held.size());
        std::copy(bytes.begin(), bytes.end(), held.begin());
        Bus().EditMouse([&](sim::VirtualMouse& mouse) { mouse.SetButtons(profileIndex, held); });
    }

    std::vector<int> macroIds;
};

// With no rows stored, one CMD_WRITE_KEYS report goes out for each of the five profiles, each
// carrying the eight factory defaults. The header's last byte is the mouse's profile index, 0 to
// 4. Each block ends up on the mouse and none is rejected.
TEST_F(ButtonUploadTest, AProfileWithoutRowsIsSentAsTheEightDefaults) {
    Connect();
    protocol::WriteButtonEntries(manager, db);
    const auto writes = Writes();
    ASSERT_EQ(writes.size(), 5u);
    const char* heads[] = {"00 55 09 A5 07 20 00 00 00", "00 55 09 A5 08 20 00 00 01",
                           "00 55 09 A5 09 20 00 00 02", "00 55 09 A5 0A 20 00 00 03",
                           "00 55 09 A5 0B 20 00 00 04"};
    for (size_t p = 0; p < writes.size(); ++p) {
        EXPECT_EQ(Hex(writes[p]), Frame(std::string(heads[p]) + " " + kDefaultEntries)) << p;
        EXPECT_EQ(Hex(Mouse().Buttons(static_cast<int>(p))),
                  Hex(Bytes(kDefaultEntries, sim::VirtualMouse::kButtonBytes)))
            << p;
    }
    EXPECT_EQ(Mouse().RejectedCount(), 0);
}

TEST_F(ButtonUploadTest, RowsGoOverTheirButtonsSlots) {
    AddMacros();
    // Store profile 2 is the second write, with index byte 01. Store profiles count from 1 while
    // the mouse's indices count from 0.
    const int p = 2;
    db.SaveKeyMapping(Row(p, 1, 23, macroIds[2], 0, u"three"));  // third macro, five times
    db.SaveKeyMapping(Row(p, 2, 24, 1));                         // the button's own default
    db.SaveKeyMapping(Row(p, 4, 22, 0x04, 0x03));                // Ctrl+Shift+A, slot 4
    db.SaveKeyMapping(Row(p, 5, 1, 1));                          // left button, slot 3
    db.SaveKeyMapping(Row(p, 7, 22, 225, 0));                    // a lone left Shift
    db.SaveKeyMapping(Row(p, 9, 7, 1));                          // DPI up on button 9
    db.SaveKeyMapping(Row(p, 0, 1, 1));                          // no such button
    db.SaveKeyMapping(Row(p, 10, 1, 1));                         // no such button
    db.SaveKeyMapping(Row(1, 3, 1, 1));                          // another profile's row

    // Building alone leaves byte 4 at zero, and FillChecksum then writes it. The payload follows
    // slot order: button 5's left click sits in slot 3 and button 4's Ctrl+Shift+A in slot 4.
    // Buttons 3, 6 and 8, which have no rows, get their factory defaults. The rows for buttons 0
    // and 10, and profile 1's row, are ignored.
    protocol::CommandReport built =
        protocol::BuildButtonEntries(db, p, protocol::MacroListingOf(db));
    EXPECT_EQ(built[4], 0x00);
    built.FillChecksum();
    EXPECT_EQ(built.ToHex(), Frame("00 55 09 A5 30 20 00 00 01 "
                                   "70 02 05 00 00 02 00 00 20 04 00 00 20 01 00 00 "
                                   "10 03 04 00 21 55 00 00 10 02 00 00 21 38 FF 00 "
                                   "21 38 01 00"));

    Connect();
    protocol::WriteButtonEntries(manager, db);
    ASSERT_EQ(Writes().size(), 5u);
    EXPECT_EQ(Hex(Writes()[1]), built.ToHex());
    // The mouse keeps the 36 bytes after the 9-byte header, which are the nine four-byte entries.
    EXPECT_EQ(Hex(Mouse().Buttons(1)), Hex(std::span<const uint8_t>(built.Bytes().data() + 9, 36)));
}

TEST_F(ButtonUploadTest, ReadEntriesAreStoredAsTheirButtonsRows) {
    AddMacros();
    db.SaveKeyMapping(Row(3, 2, 3, 1, 0, u"122"));
    db.SaveKeyMapping(Row(3, 3, 5, 1, 0, u"124"));
    db.SaveKeyMapping(Row(3, 8, 6, 1, 0, u"125"));
    // This block is mouse index 2, which is store profile 3.
    SetMouseButtons(2,
                    "20 01 02 00 "   // slot 0, button 1: left double click
                    "FF FF 12 34 "   // slot 1, button 2: unprogrammed, row kept
                    "00 00 00 00 "   // slot 2, button 3: nothing, row kept
                    "00 10 00 00 "   // slot 3, button 5: the button's default
                    "30 23 02 00 "   // slot 4, button 4: browser home
                    "30 83 01 00 "   // slot 5, button 6: media player
                    "70 01 00 00 "   // slot 6, button 7: the second macro
                    "70 07 00 00 "   // slot 7, button 8: no eighth macro, row kept
                    "10 02 04 00");  // slot 8, button 9: Shift + A
    Connect();
    EXPECT_TRUE(ReadEntries(3));
    // A single CMD_READ_KEYS request goes out, and its last byte 02 is profile 3's mouse index.
    EXPECT_EQ(OnlyWrite(), Frame("00 55 08 A5 22 20 00 00 02"));

    // Entries that decode to nothing (buttons 2, 3 and 8) leave their earlier rows in place. Every
    // other button gets the decoded row, with the decoder's text. Profile 2 stays empty because
    // only profile 3 was read.
    Stored expected = {
        {1, {4, 1, 0, u"126"}},
        {2, {3, 1, 0, u"122"}},
        {3, {5, 1, 0, u"124"}},
        {4, {26, 6, 0, u"190"}},
        {5, {24, 1, 0, u"162"}},
        {6, {25, 1, 0, u"178"}},
        {7, {23, macroIds[1], 0, u"two"}},
        {8, {6, 1, 0, u"125"}},
        {9, {22, 4, 2, u"Shift + A"}},
    };
    EXPECT_EQ(RowsOf(3), expected);
    EXPECT_TRUE(RowsOf(2).empty());
}

// Neither a silent mouse nor refused replies may change the stored rows. Each case reports its own
// exchange result, and the job result is NotAcknowledged in both.
TEST_F(ButtonUploadTest, AFailedReadLeavesTheProfilesRows) {
    db.SaveKeyMapping(Row(2, 1, 2, 1, 0, u"123"));
    SetMouseButtons(1, "20 02 00 00");
    Connect();
    struct Case {
        const char* name;
        sim::SimFaults faults;
        protocol::ExchangeResult exchange;
    };
    sim::SimFaults noReply;
    noReply.dropReplies = -1;
    sim::SimFaults refused;
    refused.corruptReplies = -1;
    const Case cases[] = {
        {"no reply", noReply, protocol::ExchangeResult::NoReply},
        {"refused", refused, protocol::ExchangeResult::Refused},
    };
    const Stored before = RowsOf(2);
    for (const Case& c : cases) {
        Bus().SetFaults(c.faults);
        protocol::JobResult result = protocol::JobResult::Done;
        EXPECT_EQ(protocol::ReadButtonEntries(manager, db, 2, result), c.exchange) << c.name;
        EXPECT_EQ(result, protocol::JobResult::NotAcknowledged) << c.name;
        EXPECT_EQ(RowsOf(2), before) << c.name;
    }
    Bus().SetFaults({});
    // A notification that arrives before the answer starts with 0xAA too; its bytes from R[8]
    // would read as a left-button entry. It is passed over and the answer taken.
    ASSERT_TRUE(Bus().QueueNotification(0x20, 0x01, 0x00));
    // The log is cleared so that Writes() counts only this read. Passing over the notification
    // costs no second request.
    Bus().ClearIoLog();
    EXPECT_TRUE(ReadEntries(2));
    EXPECT_EQ(Writes().size(), 1u);
    // Slot 0 of mouse index 1 holds 20 02 00 00, which replaces button 1's row with type 3 and
    // text 122.
    EXPECT_EQ(RowsOf(2), (Stored{{1, {3, 1, 0, u"122"}}}));
}

TEST_F(ButtonUploadTest, AStoreThatRefusesTheEntriesKeepsTheProfileWhole) {
    db.SaveKeyMapping(Row(2, 1, 2, 1, 0, u"123"));
    db.SaveKeyMapping(Row(2, 2, 3, 1, 0, u"122"));
    SetMouseButtons(1, "20 04 00 00 20 05 00 00 20 01 00 00");
    Connect();
    // Another program holds the file's write lock for the whole read.
    testing_support::SqliteLock lock(db.DatabasePath(), testing_support::SqliteLock::kWrite);
    ASSERT_TRUE(lock.Held());
    // A short busy timeout makes the store give up on the held lock quickly instead of blocking
    // the test.
    db.SetBusyTimeout(50);
    const Stored before = RowsOf(2);
    protocol::JobResult result = protocol::JobResult::Done;
    // The mouse answers, so the exchange is Accepted. The store cannot write the rows, so the job
    // ends StoreUnwritable and profile 2's rows are neither partly replaced nor deleted.
    EXPECT_EQ(protocol::ReadButtonEntries(manager, db, 2, result),
              protocol::ExchangeResult::Accepted);
    EXPECT_EQ(result, protocol::JobResult::StoreUnwritable);
    EXPECT_EQ(RowsOf(2), before);
}

// One row per button covers most function families. The rows are sent, deleted from the store and
// read back from the mouse. Apart from the texts, the rows read back must equal the rows sent,
// including emoji value 7 and the Ctrl+Shift+A modifiers.
TEST_F(ButtonUploadTest, WhatIsSentReadsBackAsTheSameRows) {
    AddMacros();
    const int p = 4;
    const std::vector<store::KeyMapping> rows = {
        Row(p, 1, 4, 1),           Row(p, 2, 25, 1), Row(p, 3, 26, 6),
        Row(p, 4, 22, 0x04, 0x03), Row(p, 5, 23, 0), Row(p, 6, 27, 7),
        Row(p, 7, 15, 1),          Row(p, 8, 10, 1), Row(p, 9, 8, 1),
    };
    Stored sent;
    for (store::KeyMapping row : rows) {
        // The macro row's placeholder value is replaced with the second macro's id, which the read
        // recovers from listing position 1.
        if (row.macro_type == 23) {
            row.macro_value = macroIds[1];
        }
        db.SaveKeyMapping(row);
        sent[row.key_code] = {row.macro_type, row.macro_value, row.macro_value2, u""};
    }
    Connect();
    protocol::WriteButtonEntries(manager, db);
    // The rows are deleted first, so the rows that come back must have been rebuilt from the mouse
    // and cannot be leftovers.
    ASSERT_TRUE(db.DeleteKeyMappings(p));
    ASSERT_TRUE(ReadEntries(p));

    Stored read = RowsOf(p);
    for (auto& [button, row] : read) {
        std::get<3>(row).clear();  // the texts come from the reader
    }
    EXPECT_EQ(read, sent);
}

// Slots run from 0 to 8 and profiles from 1 to 5. A slot of 9 or -1, or a profile of 0 or 6,
// stores no row, fails the read, builds an empty report, and sends nothing to the mouse.
TEST_F(ButtonUploadTest, EntriesOutsideTheMouseStoreNothing) {
    const std::vector<protocol::MacroListing> none;
    protocol::StoreButtonEntry(db, 1, 9, {0x20, 0x01, 0x00, 0x00}, none);
    protocol::StoreButtonEntry(db, 1, -1, {0x20, 0x01, 0x00, 0x00}, none);
    protocol::StoreButtonEntry(db, 0, 0, {0x20, 0x01, 0x00, 0x00}, none);
    protocol::StoreButtonEntry(db, 6, 0, {0x20, 0x01, 0x00, 0x00}, none);
    for (int profile = 0; profile <= 6; ++profile) {
        EXPECT_TRUE(RowsOf(profile).empty()) << profile;
    }
    Connect();
    EXPECT_FALSE(ReadEntries(0));
    EXPECT_FALSE(ReadEntries(6));
    EXPECT_EQ(protocol::BuildButtonEntries(db, 6, none), protocol::CommandReport{});
    EXPECT_TRUE(Writes().empty());
}

}  // namespace
