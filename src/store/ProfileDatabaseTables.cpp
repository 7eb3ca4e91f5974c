// Button assignments, macros with their steps, and light rows.
#include <string>

#include "store/ProfileDatabase.h"
#include "store/SQLiteStatement.h"
#include "store/Utf8Text.h"

namespace store {

namespace {

// Five placeholders, bound by InsertMacro in this order; macro_id is not in the column list.
constexpr const char* kInsertMacro =
    "INSERT INTO t_macro_data(name, play_type, play_times, delay_type, delay_time) VALUES (?, ?, "
    "?, ?, ?);";
// Six placeholders, bound by BindStep in this order; record_id is not among the columns.
constexpr const char* kInsertStep =
    "INSERT INTO t_macrorecord(macro_id, type, record_index, desc, value, delay_time) "
    "\t\t\t\t\t VALUES (?, ?, ?, ?, ?, ?);";

// Reads the current row of a SELECT * on t_key_macro_data by position, so indices 0 to 10 must
// follow the table's column order; the two text columns are converted from UTF-8.
KeyMapping ReadKeyMapping(SQLiteStatement& statement) {
    KeyMapping mapping;
    mapping.key_id = statement.ColumnInt(0);
    mapping.profile = statement.ColumnInt(1);
    mapping.fn_layer = statement.ColumnInt(2);
    mapping.key_code = statement.ColumnInt(3);
    mapping.layout_value = statement.ColumnInt(4);
    mapping.layout_desc = FromUtf8(statement.ColumnText(5));
    mapping.macro_type = statement.ColumnInt(6);
    mapping.macro_value = statement.ColumnInt(7);
    mapping.macro_value2 = statement.ColumnInt(8);
    mapping.macro_value3 = statement.ColumnInt(9);
    mapping.macro_desc = FromUtf8(statement.ColumnText(10));
    return mapping;
}

// Positional read of a t_macro_data row, columns 0 to 5 in table order, with the name converted
// from UTF-8.
MacroInfo ReadMacro(SQLiteStatement& statement) {
    MacroInfo macro;
    macro.macro_id = statement.ColumnInt(0);
    macro.name = FromUtf8(statement.ColumnText(1));
    macro.play_type = statement.ColumnInt(2);
    macro.play_times = statement.ColumnInt(3);
    macro.delay_type = statement.ColumnInt(4);
    macro.delay_time = statement.ColumnInt(5);
    return macro;
}

// Positional read of a t_macrorecord row, columns 0 to 6; record_id is column 0 and macro_id
// column 1.
MacroStep ReadStep(SQLiteStatement& statement) {
    MacroStep step;
    step.record_id = statement.ColumnInt(0);
    step.macro_id = statement.ColumnInt(1);
    step.type = statement.ColumnInt(2);
    step.record_index = statement.ColumnInt(3);
    step.desc = FromUtf8(statement.ColumnText(4));
    step.value = statement.ColumnInt(5);
    step.delay_time = statement.ColumnInt(6);
    return step;
}

// Positional read of a t_light_data row, columns 0 to 12, with the name as text at column 2 and
// status last.
LightSetting ReadLight(SQLiteStatement& statement) {
    LightSetting light;
    light.light_id = statement.ColumnInt(0);
    light.profile = statement.ColumnInt(1);
    light.name = FromUtf8(statement.ColumnText(2));
    light.mode = statement.ColumnInt(3);
    light.brightness = statement.ColumnInt(4);
    light.speed = statement.ColumnInt(5);
    light.direction = statement.ColumnInt(6);
    light.colorful = statement.ColumnInt(7);
    light.colorindex = statement.ColumnInt(8);
    light.color_value = statement.ColumnInt(9);
    light.config_func = statement.ColumnInt(10);
    light.reserved = statement.ColumnInt(11);
    light.status = statement.ColumnInt(12);
    return light;
}

// Binds the statement of kInsertStep for one step; `desc` is the step's text in UTF-8, kept
// alive by the caller until the step has run.
void BindStep(SQLiteStatement& statement, const MacroStep& step, const std::string& desc) {
    statement.BindInt(1, step.macro_id);
    statement.BindInt(2, step.type);
    statement.BindInt(3, step.record_index);
    statement.BindText(4, desc);
    statement.BindInt(5, step.value);
    statement.BindInt(6, step.delay_time);
}

}  // namespace

// ---- Button assignments ------------------------------------------------------------------

int ProfileDatabase::SaveKeyMapping(const KeyMapping& mapping) {
    std::lock_guard hold(m_lock);
    // A mapping whose macro_value and macro_value2 are both 0 only clears the button: the old row
    // is deleted and 0 is returned with no insert.
    const bool store = mapping.macro_value != 0 || mapping.macro_value2 != 0;
    // The old row is deleted before the new one is inserted, in one transaction: a failed
    // insert brings the old row back instead of leaving the button without its assignment.
    Transaction transaction(*this);

    SQLiteStatement statement;
    m_db.Prepare(statement,
                 "DELETE FROM t_key_macro_data WHERE profile = ? and fn_layer = ? and key_code = "
                 "?");
    statement.BindInt(1, mapping.profile);
    statement.BindInt(2, mapping.fn_layer);
    statement.BindInt(3, mapping.key_code);
    // The delete's result is not checked, so a button with no row deletes nothing and the insert
    // still follows.
    StepWrite(statement);
    // Finalized before the same object is prepared again for the insert, or before the early
    // commit.
    statement.Finalize();
    if (!store) {
        transaction.Commit();
        return 0;
    }

    // The UTF-8 copies are held in locals so the bound text stays alive until the insert has
    // stepped.
    const std::string layoutDesc = ToUtf8(mapping.layout_desc);
    const std::string macroDesc = ToUtf8(mapping.macro_desc);
    m_db.Prepare(statement,
                 "INSERT INTO t_key_macro_data(profile, fn_layer, key_code, layout_value, "
                 "layout_desc,                     macro_type, macro_value, macro_value2, "
                 "macro_value3, macro_desc) \t\t\t\t\t VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?);");
    statement.BindInt(1, mapping.profile);
    statement.BindInt(2, mapping.fn_layer);
    statement.BindInt(3, mapping.key_code);
    statement.BindInt(4, mapping.layout_value);
    statement.BindText(5, layoutDesc);
    statement.BindInt(6, mapping.macro_type);
    statement.BindInt(7, mapping.macro_value);
    statement.BindInt(8, mapping.macro_value2);
    statement.BindInt(9, mapping.macro_value3);
    statement.BindText(10, macroDesc);
    // The new row's id is returned only if the commit succeeds; otherwise the result is 0.
    const int id = InsertedId(StepWrite(statement));
    statement.Finalize();
    return transaction.Commit() ? id : 0;
}

bool ProfileDatabase::GetKeyMapping(int profile, int keyCode, KeyMapping& mapping) {
    std::lock_guard hold(m_lock);
    SQLiteStatement statement;
    m_db.Prepare(statement,
                 "SELECT * FROM t_key_macro_data WHERE profile = ? and fn_layer = ? and key_code "
                 "= ?");
    statement.BindInt(1, profile);
    // Only layer 0 is looked up, so rows on other fn_layer values are never returned here; if
    // several rows match, only the first is read.
    statement.BindInt(2, 0);
    statement.BindInt(3, keyCode);
    if (statement.Step() != 100) {
        return false;
    }
    mapping = ReadKeyMapping(statement);
    return true;
}

// Changes only macro_desc of an existing layer-0 row; no row is created when the button has none.
bool ProfileDatabase::SetKeyMacroDesc(int profile, int keyCode, std::u16string_view desc) {
    std::lock_guard hold(m_lock);
    const std::string descText = ToUtf8(desc);
    SQLiteStatement statement;
    m_db.Prepare(statement,
                 "UPDATE t_key_macro_data SET macro_desc = ? WHERE profile = ? and fn_layer = ? "
                 "and key_code = ?");
    statement.BindText(1, descText);
    statement.BindInt(2, profile);
    statement.BindInt(3, 0);
    statement.BindInt(4, keyCode);
    return StepSucceeded(StepWrite(statement));
}

// Returns the count; a failed read clears the list, so a failure reads as 0 mappings.
int ProfileDatabase::ListKeyMappings(int profile, std::vector<KeyMapping>& list) {
    ListKeyMappingsChecked(profile, list);
    return static_cast<int>(list.size());
}

bool ProfileDatabase::ListKeyMappingsChecked(int profile, std::vector<KeyMapping>& list) {
    std::lock_guard hold(m_lock);
    list.clear();
    SQLiteStatement statement;
    m_db.Prepare(statement, "SELECT * FROM t_key_macro_data WHERE profile = ? and fn_layer = ?");
    statement.BindInt(1, profile);
    statement.BindInt(2, 0);
    if (ReadRows(statement, [&] { list.push_back(ReadKeyMapping(statement)); }) ==
        ReadStatus::Failed) {
        list.clear();
        return false;
    }
    return true;
}

// Deletes the profile's rows on every layer, not only layer 0.
bool ProfileDatabase::DeleteKeyMappings(int profile) {
    std::lock_guard hold(m_lock);
    SQLiteStatement statement;
    m_db.Prepare(statement, "DELETE FROM t_key_macro_data WHERE profile = ?");
    statement.BindInt(1, profile);
    return StepSucceeded(StepWrite(statement));
}

// ---- Macros ------------------------------------------------------------------------------

int ProfileDatabase::AddMacro(std::u16string_view name) {
    // New macros start with play_type 0, play_times 1, delay_type 1 and delay_time 0; the id
    // returned is InsertMacro's.
    MacroInfo macro;
    macro.name = name;
    macro.play_type = 0;
    macro.play_times = 1;
    macro.delay_type = 1;
    macro.delay_time = 0;
    return InsertMacro(macro);
}

int ProfileDatabase::InsertMacro(const MacroInfo& macro) {
    std::lock_guard hold(m_lock);
    const std::string name = ToUtf8(macro.name);
    SQLiteStatement statement;
    m_db.Prepare(statement, kInsertMacro);
    statement.BindText(1, name);
    statement.BindInt(2, macro.play_type);
    statement.BindInt(3, macro.play_times);
    statement.BindInt(4, macro.delay_type);
    statement.BindInt(5, macro.delay_time);
    return InsertedId(StepWrite(statement));
}

bool ProfileDatabase::RenameMacro(int macroId, std::u16string_view name) {
    std::lock_guard hold(m_lock);
    const std::string nameText = ToUtf8(name);
    SQLiteStatement statement;
    m_db.Prepare(statement, "UPDATE t_macro_data SET name = ? WHERE macro_id = ?");
    statement.BindText(1, nameText);
    statement.BindInt(2, macroId);
    return StepSucceeded(StepWrite(statement));
}

// Every stored field is overwritten from macro; macro.macro_id is ignored, and the row is chosen
// by macroId.
bool ProfileDatabase::UpdateMacro(int macroId, const MacroInfo& macro) {
    std::lock_guard hold(m_lock);
    const std::string name = ToUtf8(macro.name);
    SQLiteStatement statement;
    m_db.Prepare(statement,
                 "UPDATE t_macro_data SET name = ?, play_type = ?, play_times = ?, delay_type = "
                 "?,delay_time = ? WHERE macro_id = ?");
    statement.BindText(1, name);
    statement.BindInt(2, macro.play_type);
    statement.BindInt(3, macro.play_times);
    statement.BindInt(4, macro.delay_type);
    statement.BindInt(5, macro.delay_time);
    statement.BindInt(6, macroId);
    return StepSucceeded(StepWrite(statement));
}

bool ProfileDatabase::GetMacro(int macroId, MacroInfo& macro) {
    // True only for Found; a missing macro and a failed read both give false and leave macro
    // untouched, because only the 100 case assigns it.
    return GetMacroChecked(macroId, macro) == ReadStatus::Found;
}

ReadStatus ProfileDatabase::GetMacroChecked(int macroId, MacroInfo& macro) {
    std::lock_guard hold(m_lock);
    SQLiteStatement statement;
    m_db.Prepare(statement, "SELECT * FROM t_macro_data WHERE macro_id = ?");
    statement.BindInt(1, macroId);
    switch (statement.Step()) {
        case 100:
            macro = ReadMacro(statement);
            return ReadStatus::Found;
        case 101:
            return ReadStatus::Missing;
        default:
            return ReadStatus::Failed;
    }
}

int ProfileDatabase::ListMacros(std::vector<MacroInfo>& list) {
    ListMacrosChecked(list);
    return static_cast<int>(list.size());
}

bool ProfileDatabase::ListMacrosChecked(std::vector<MacroInfo>& list) {
    std::lock_guard hold(m_lock);
    list.clear();
    SQLiteStatement statement;
    // All macros are listed, with no profile filter, in the order the query returns them.
    m_db.Prepare(statement, "SELECT * FROM t_macro_data");
    // As with key mappings, a failed step clears the partial list and yields false.
    if (ReadRows(statement, [&] { list.push_back(ReadMacro(statement)); }) == ReadStatus::Failed) {
        list.clear();
        return false;
    }
    return true;
}

// The macro row and its steps are deleted inside one transaction; the result reports the commit,
// not each delete.
bool ProfileDatabase::DeleteMacro(int macroId) {
    std::lock_guard hold(m_lock);
    Transaction transaction(*this);
    SQLiteStatement statement;
    m_db.Prepare(statement, "DELETE FROM t_macro_data WHERE macro_id = ?");
    statement.BindInt(1, macroId);
    StepWrite(statement);
    m_db.Prepare(statement, "DELETE FROM t_macrorecord WHERE macro_id = ?");
    statement.BindInt(1, macroId);
    StepWrite(statement);
    statement.Finalize();
    return transaction.Commit();
}

// ---- Macro steps -------------------------------------------------------------------------

int ProfileDatabase::AddMacroStep(const MacroStep& step) {
    std::lock_guard hold(m_lock);
    // desc must outlive the step, as BindStep requires.
    const std::string desc = ToUtf8(step.desc);
    SQLiteStatement statement;
    m_db.Prepare(statement, kInsertStep);
    BindStep(statement, step, desc);
    return InsertedId(StepWrite(statement));
}

// Takes the steps by value so ReplaceMacroSteps can move its rewritten copy in; each step is
// stored under the macro_id it carries.
bool ProfileDatabase::AddMacroSteps(std::vector<MacroStep> steps) {
    std::lock_guard hold(m_lock);
    Transaction transaction(*this);
    for (const MacroStep& step : steps) {
        const std::string desc = ToUtf8(step.desc);
        // A fresh statement per step, declared with desc in the loop body, so the bound text lives
        // until StepWrite has run.
        SQLiteStatement statement;
        m_db.Prepare(statement, kInsertStep);
        BindStep(statement, step, desc);
        StepWrite(statement);
    }
    // The result is that of the commit alone.
    return transaction.Commit();
}

// Deletes the old steps and adds the new ones under one outer transaction; the nested calls take
// m_lock again and open their own Transaction on the same thread.
bool ProfileDatabase::ReplaceMacroSteps(int macroId, std::vector<MacroStep> steps) {
    std::lock_guard hold(m_lock);
    Transaction transaction(*this);
    DeleteMacroSteps(macroId);
    // Every step is moved to macroId whatever macro_id it carried: a step copied from macro 7 into
    // macro 9 is stored under 9.
    for (MacroStep& step : steps) {
        step.macro_id = macroId;
    }
    AddMacroSteps(std::move(steps));
    return transaction.Commit();
}

int ProfileDatabase::ListMacroSteps(int macroId, std::vector<MacroStep>& list) {
    ListMacroStepsChecked(macroId, list);
    return static_cast<int>(list.size());
}

bool ProfileDatabase::ListMacroStepsChecked(int macroId, std::vector<MacroStep>& list) {
    std::lock_guard hold(m_lock);
    list.clear();
    SQLiteStatement statement;
    m_db.Prepare(statement,
                 "SELECT * FROM t_macrorecord WHERE macro_id = ? ORDER BY record_index ASC");
    statement.BindInt(1, macroId);
    if (ReadRows(statement, [&] { list.push_back(ReadStep(statement)); }) == ReadStatus::Failed) {
        list.clear();
        return false;
    }
    return true;
}

bool ProfileDatabase::DeleteMacroSteps(int macroId) {
    std::lock_guard hold(m_lock);
    SQLiteStatement statement;
    m_db.Prepare(statement, "DELETE FROM t_macrorecord WHERE macro_id = ?");
    statement.BindInt(1, macroId);
    return StepSucceeded(StepWrite(statement));
}

// ---- Light rows --------------------------------------------------------------------------

bool ProfileDatabase::UpdateLight(int profile, int mode, const LightSetting& light) {
    // The row is picked by the profile and mode arguments; light_id, profile, name, mode and
    // status inside light are not written.
    std::lock_guard hold(m_lock);
    SQLiteStatement statement;
    m_db.Prepare(statement,
                 "UPDATE t_light_data SET brightness = ?, speed = ?, direction = ?, colorful = ?, "
                 "colorindex = ?,\t\t\t color_value = ?, config_func = ?, reserved = ? WHERE "
                 "profile = ? AND mode = ?");
    statement.BindInt(1, light.brightness);
    statement.BindInt(2, light.speed);
    statement.BindInt(3, light.direction);
    statement.BindInt(4, light.colorful);
    statement.BindInt(5, light.colorindex);
    statement.BindInt(6, light.color_value);
    statement.BindInt(7, light.config_func);
    statement.BindInt(8, light.reserved);
    statement.BindInt(9, profile);
    statement.BindInt(10, mode);
    return StepSucceeded(StepWrite(statement));
}

bool ProfileDatabase::SetActiveLightMode(int profile, int mode) {
    std::lock_guard hold(m_lock);
    Transaction transaction(*this);
    SQLiteStatement statement;
    // Clears status on every light row of the profile, then sets 1 on the row for mode; if mode
    // has no row, the profile is left with none active.
    m_db.Prepare(statement, "UPDATE t_light_data SET status = ? WHERE profile = ?");
    statement.BindInt(1, 0);
    statement.BindInt(2, profile);
    StepWrite(statement);
    m_db.Prepare(statement, "UPDATE t_light_data SET status = ? WHERE profile = ? and mode = ?");
    statement.BindInt(1, 1);
    statement.BindInt(2, profile);
    statement.BindInt(3, mode);
    StepWrite(statement);
    statement.Finalize();
    return transaction.Commit();
}

int ProfileDatabase::GetActiveLightMode(int profile) {
    std::lock_guard hold(m_lock);
    SQLiteStatement statement;
    m_db.Prepare(statement, "SELECT mode FROM t_light_data WHERE profile = ? and status = ?");
    statement.BindInt(1, profile);
    statement.BindInt(2, 1);
    // Returns 3 when no row of the profile has status 1 or the step fails; with several active
    // rows, the first one returned wins.
    if (statement.Step() != 100) {
        return 3;
    }
    return statement.ColumnInt(0);
}

bool ProfileDatabase::GetLight(int profile, int mode, LightSetting& light) {
    std::lock_guard hold(m_lock);
    SQLiteStatement statement;
    m_db.Prepare(statement, "SELECT * FROM t_light_data WHERE profile = ? AND mode = ?");
    statement.BindInt(1, profile);
    statement.BindInt(2, mode);
    // Returns false when no row matches, and light is then left as it was.
    if (statement.Step() != 100) {
        return false;
    }
    light = ReadLight(statement);
    return true;
}

int ProfileDatabase::ListLights(int profile, std::vector<LightSetting>& list) {
    std::lock_guard hold(m_lock);
    list.clear();
    SQLiteStatement statement;
    m_db.Prepare(statement, "SELECT * FROM t_light_data WHERE profile = ?");
    statement.BindInt(1, profile);
    // There is no checked variant here: an error and the end of rows both stop the loop, and rows
    // read before an error stay in the list.
    while (statement.Step() == 100) {
        list.push_back(ReadLight(statement));
    }
    return static_cast<int>(list.size());
}

}  // namespace store
