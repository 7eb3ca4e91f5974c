/*
 * Converts one stored profile to and from the XML exchange file. Export opens a read transaction
 * and writes the button assignments, light rows, DPI stages and performance values in that order,
 * while an ExportReader records whether any store read failed. The document is saved only if no
 * read failed. Import loads the file, steps into profile and profileinfo, deletes the assignments
 * and then reads the same four groups in the same order, all inside one write transaction; each
 * FindNextElement looks only forward, so the order matters. The key tables serve both directions,
 * so export and import agree on element and value names.
 */
#include "exchange/ProfileExchange.h"

#include <array>
#include <vector>

#include "exchange/ExchangeText.h"
#include "i18n/LanguageFile.h"
#include "store/ConfigDefaults.h"
#include "xml/XmlDocument.h"

namespace exchange {

namespace {

// The children of "Mouse": each carries the configuration value of its own name.
constexpr std::array<std::u16string_view, 7> kMouseKeys{
    u"button_respondtime", u"report_rate",   u"sensor_flag", u"liftoff_height",
    u"scroll_flag",        u"e-sports_flag", u"leftbtn_lock"};

// The attributes of "Mouse_DPI", each a configuration value of the same name.
constexpr std::array<std::u16string_view, 3> kDpiKeys{u"dpi_flag", u"dpi_index", u"dpi_count"};

// Six stages, named DPI1 to DPI6 in the file, while the index passed to DpiValueKey and
// DpiColourKey runs from 0 to 5.
constexpr int kDpiStages = 6;

// Narrows each UTF-16 unit to one char; the table names are all ASCII, so for example
// u"report_rate" becomes "report_rate" unchanged.
std::string Key(std::u16string_view name) {
    return std::string(name.begin(), name.end());
}

// Element name of a 0-based stage: stage 0 gives DPI1, stage 5 gives DPI6.
std::u16string StageElement(int stage) {
    return u"DPI" + Decimal(stage + 1);
}

// Reads the store for an export, remembering whether any read failed (a missing value is
// written empty and is no failure).
class ExportReader {
  public:
    ExportReader(store::ProfileDatabase& database, int profile)
        : m_database(database), m_profile(profile) {}

    // Returns the stored text, or empty text when there is none. Only ReadStatus::Failed counts
    // against the export, so a value absent from the store still gives a complete file.
    std::u16string Config(std::string_view key) {
        std::u16string value;
        Note(m_database.GetConfigValueChecked(m_profile, key, value) != store::ReadStatus::Failed);
        return value;
    }
    // Once set, the failure flag stays set: a later successful read cannot clear it.
    void Note(bool read) { m_failed = m_failed || !read; }
    bool Failed() const { return m_failed; }
    store::ProfileDatabase& Database() { return m_database; }
    int Profile() const { return m_profile; }

  private:
    store::ProfileDatabase& m_database;
    int m_profile;
    bool m_failed = false;
};

// Each mapping becomes one item element inside keyitems, with its numbers in decimal and its
// description as text. A failed list read marks the export failed; the element is still built, but
// the caller then writes no file.
void WriteKeyItems(xml::XmlDocument& document, ExportReader& read) {
    document.AppendElement(u"keyitems");
    document.EnterElement();
    std::vector<store::KeyMapping> mappings;
    read.Note(read.Database().ListKeyMappingsChecked(read.Profile(), mappings));
    for (const store::KeyMapping& mapping : mappings) {
        document.AppendElement(u"item");
        document.SetAttribute(u"key_code", Decimal(mapping.key_code));
        document.SetAttribute(u"macro_type", Decimal(mapping.macro_type));
        document.SetAttribute(u"macro_value", Decimal(mapping.macro_value));
        document.SetAttribute(u"macro_value2", Decimal(mapping.macro_value2));
        document.SetAttribute(u"macro_value3", Decimal(mapping.macro_value3));
        document.SetAttribute(u"macro_desc", mapping.macro_desc);
    }
    document.LeaveElement();
}

// light_mode on Lightitems is the profile's active mode, while light_mode on each item is that
// row's own mode, which the import uses to find the row to update.
void WriteLightItems(xml::XmlDocument& document, ExportReader& read) {
    store::ProfileDatabase& database = read.Database();
    const int profile = read.Profile();
    document.AppendElement(u"Lightitems");
    document.SetAttribute(u"light_mode", Decimal(database.GetActiveLightMode(profile)));
    document.EnterElement();
    std::vector<store::LightSetting> lights;
    database.ListLights(profile, lights);
    for (const store::LightSetting& light : lights) {
        document.AppendElement(u"item");
        document.SetAttribute(u"light_mode", Decimal(light.mode));
        document.SetAttribute(u"brightness", Decimal(light.brightness));
        document.SetAttribute(u"speed", Decimal(light.speed));
        document.SetAttribute(u"direction", Decimal(light.direction));
        document.SetAttribute(u"colorful", Decimal(light.colorful));
        document.SetAttribute(u"colorindex", Decimal(light.colorindex));
        document.SetAttribute(u"color_value", Decimal(light.color_value));
    }
    document.LeaveElement();
}

// The three flags are set on Mouse_DPI itself before EnterElement, so they become its attributes;
// the stage values become its children.
void WriteDpi(xml::XmlDocument& document, ExportReader& read) {
    document.AppendElement(u"Mouse_DPI");
    for (std::u16string_view key : kDpiKeys) {
        document.SetAttribute(key, read.Config(Key(key)));
    }
    document.EnterElement();
    for (int stage = 0; stage < kDpiStages; ++stage) {
        document.AppendElement(StageElement(stage));
        document.SetAttribute(u"value", read.Config(store::DpiValueKey(stage)));
        document.SetAttribute(u"color", read.Config(store::DpiColourKey(stage)));
    }
    document.LeaveElement();
}

// Each key in kMouseKeys becomes its own element with one value attribute, in table order, which
// is the order ReadMouse searches for them.
void WriteMouse(xml::XmlDocument& document, ExportReader& read) {
    document.AppendElement(u"Mouse");
    document.EnterElement();
    for (std::u16string_view key : kMouseKeys) {
        const std::u16string value = read.Config(Key(key));
        document.AppendElement(key);
        document.SetAttribute(u"value", value);
    }
}

// With no keyitems element the profile ends with no assignments, because ImportProfile has already
// deleted them. Imported items always get fn_layer 0.
void ReadKeyItems(xml::XmlDocument& document, store::ProfileDatabase& database, int profile) {
    if (!document.FindNextElement(u"keyitems")) {
        return;
    }
    document.EnterElement();
    while (document.FindNextElement(u"item")) {
        store::KeyMapping mapping;
        mapping.profile = profile;
        mapping.fn_layer = 0;
        mapping.key_code = ReadNumber(document.GetAttribute(u"key_code"));
        mapping.macro_type = ReadNumber(document.GetAttribute(u"macro_type"));
        mapping.macro_value = ReadNumber(document.GetAttribute(u"macro_value"));
        mapping.macro_value2 = ReadNumber(document.GetAttribute(u"macro_value2"));
        mapping.macro_value3 = ReadNumber(document.GetAttribute(u"macro_value3"));
        mapping.macro_desc = document.GetAttribute(u"macro_desc");
        // An item whose two values are 0 stores nothing: the button keeps its default.
        database.SaveKeyMapping(mapping);
    }
    document.LeaveElement();
}

// Sets the active mode from the container's attribute. For each item it then loads the existing
// row for the item's mode, overwrites every field except the mode and writes the row back. An item
// naming a mode the profile lacks is skipped.
void ReadLightItems(xml::XmlDocument& document, store::ProfileDatabase& database, int profile) {
    if (!document.FindNextElement(u"Lightitems")) {
        return;
    }
    database.SetActiveLightMode(profile, ReadNumber(document.GetAttribute(u"light_mode")));
    document.EnterElement();
    while (document.FindNextElement(u"item")) {
        const int mode = ReadNumber(document.GetAttribute(u"light_mode"));
        store::LightSetting light;
        if (!database.GetLight(profile, mode, light)) {
            continue;  // light rows are updated, never created
        }
        light.brightness = ReadNumber(document.GetAttribute(u"brightness"));
        light.speed = ReadNumber(document.GetAttribute(u"speed"));
        light.direction = ReadNumber(document.GetAttribute(u"direction"));
        light.colorful = ReadNumber(document.GetAttribute(u"colorful"));
        light.colorindex = ReadNumber(document.GetAttribute(u"colorindex"));
        light.color_value = ReadNumber(document.GetAttribute(u"color_value"));
        database.UpdateLight(profile, mode, light);
    }
    document.LeaveElement();
}

// The three flags are stored from the container's attributes. A DPI stage element that is not
// found leaves that stage's stored value and colour as they were.
void ReadDpi(xml::XmlDocument& document, store::ProfileDatabase& database, int profile) {
    if (!document.FindNextElement(u"Mouse_DPI")) {
        return;
    }
    for (std::u16string_view key : kDpiKeys) {
        database.SetConfigValue(profile, Key(key), document.GetAttribute(key));
    }
    document.EnterElement();
    for (int stage = 0; stage < kDpiStages; ++stage) {
        if (document.FindNextElement(StageElement(stage))) {
            database.SetConfigValue(profile, store::DpiValueKey(stage),
                                    document.GetAttribute(u"value"));
            database.SetConfigValue(profile, store::DpiColourKey(stage),
                                    document.GetAttribute(u"color"));
        }
    }
    document.LeaveElement();
}

// Each performance value found is stored; a value whose element is not found keeps its stored
// value.
void ReadMouse(xml::XmlDocument& document, store::ProfileDatabase& database, int profile) {
    if (!document.FindNextElement(u"Mouse")) {
        return;
    }
    document.EnterElement();
    for (std::u16string_view key : kMouseKeys) {
        if (document.FindNextElement(key)) {
            database.SetConfigValue(profile, Key(key), document.GetAttribute(u"value"));
        }
    }
}

}  // namespace

// Checks each listed profile for a matching number. The stored name is read as a number and that
// language text is returned, so a stored name "12" shows LoadText(12).
std::u16string ProfileTitle(store::ProfileDatabase& database, int profile) {
    std::vector<store::ProfileInfo> profiles;
    database.ListProfiles(profiles);
    for (const store::ProfileInfo& info : profiles) {
        if (info.profile == profile) {
            return i18n::LoadText(ReadNumber(info.name));
        }
    }
    return {};
}

bool ExportProfile(store::ProfileDatabase& database, int profile, std::u16string_view title,
                   const std::string& path) {
    return ExportProfileChecked(database, profile, title, path) == ExportStatus::Written;
}

ExportStatus ExportProfileChecked(store::ProfileDatabase& database, int profile,
                                  std::u16string_view title, const std::string& path) {
    // The document is filled inside the read transaction and saved only after that scope ends, so
    // the file write does not hold the store. A failed read returns before SaveFile, which leaves
    // any existing file untouched.
    xml::XmlDocument document(kDeclaration);
    {
        // One consistent picture of the profile, even while the device worker or another
        // program writes.
        store::ProfileDatabase::Transaction snapshot(
            database, store::ProfileDatabase::Transaction::Kind::Read);
        ExportReader read(database, profile);
        document.AppendElement(u"profile");
        document.EnterElement();
        document.AppendElement(u"profileinfo");
        document.SetAttribute(u"name", title);
        document.EnterElement();
        WriteKeyItems(document, read);
        WriteLightItems(document, read);
        WriteDpi(document, read);
        WriteMouse(document, read);
        // The read transaction is committed whether or not a read failed; the outcome depends only
        // on read.Failed().
        snapshot.Commit();
        if (read.Failed()) {
            return ExportStatus::StoreUnreadable;
        }
    }
    return document.SaveFile(path) ? ExportStatus::Written : ExportStatus::WriteFailed;
}

ImportStatus ImportProfile(store::ProfileDatabase& database, int profile, const std::string& path) {
    // Three checks, in order: no file, a file LoadFile rejects, and a root other than profile.
    // Each returns before the transaction starts, so the store is not touched.
    if (!PathExists(path)) {
        return ImportStatus::NoFile;
    }
    xml::XmlDocument document;
    if (!document.LoadFile(path)) {
        return ImportStatus::NotReadable;
    }
    if (!document.FindNextElement(u"profile")) {
        return ImportStatus::WrongKind;
    }
    document.EnterElement();
    document.FindNextElement(u"profileinfo");  // its name is for people, not for the import
    document.EnterElement();

    // The whole import is one transaction: the device worker never reads half of it, and a
    // store that refuses any part of it (read-only, locked by another program, damaged) keeps
    // the profile exactly as it was.
    store::ProfileDatabase::Transaction transaction(database);
    // Deleting first makes the file's items replace the assignments rather than add to them, even
    // when the file has no keyitems element.
    database.DeleteKeyMappings(profile);
    ReadKeyItems(document, database, profile);
    ReadLightItems(document, database, profile);
    ReadDpi(document, database, profile);
    ReadMouse(document, database, profile);
    // No result of the writes above is checked here; success is decided by Commit alone.
    return transaction.Commit() ? ImportStatus::Imported : ImportStatus::StoreFailed;
}

}  // namespace exchange
