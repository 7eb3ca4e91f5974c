/*
 * Writes one stored macro to an XML file and reads such a file back as a new macro. ExportMacro
 * builds the whole document in memory inside a read transaction, and only after that scope ends
 * checks the folder and saves, so a store failure never writes a file. ImportMacro walks the
 * loaded document with the forward-moving XmlDocument cursor (FindNextElement, EnterElement,
 * LeaveElement). It then inserts the macro and its steps in one write transaction, which is
 * committed only when both succeed.
 */
#include "exchange/MacroExchange.h"

#include <vector>

#include "exchange/ExchangeText.h"
#include "exchange/MacroFileName.h"
#include "platform/Folders.h"
#include "xml/XmlDocument.h"

namespace exchange {

MacroExportResult ExportMacro(store::ProfileDatabase& database, int macroId,
                              std::u16string_view shownName, const std::string& folder,
                              uint32_t tick) {
    MacroExportResult result;
    // Path and mended flag are set first, so every early return still reports the file that would
    // have been written.
    result.path = MacroFileName::PathIn(folder, shownName, tick);
    result.nameMended = MacroFileName::NeedsMending(shownName);

    xml::XmlDocument document(kDeclaration);
    {
        // The macro and its steps are read under one read transaction, so they come from the same
        // state of the store; the scope closes before any file is touched.
        store::ProfileDatabase::Transaction snapshot(
            database, store::ProfileDatabase::Transaction::Kind::Read);
        store::MacroInfo macro;
        // Each failure returns before anything is appended, leaving the document unused.
        switch (database.GetMacroChecked(macroId, macro)) {
            case store::ReadStatus::Found:
                break;
            case store::ReadStatus::Missing:
                result.status = MacroExportStatus::NoSuchMacro;
                return result;
            case store::ReadStatus::Failed:
                result.status = MacroExportStatus::StoreUnreadable;
                return result;
        }
        document.AppendElement(u"macro");
        document.EnterElement();
        document.AppendElement(u"macroinfo");
        // The shown name goes into the file, not the stored macro's own name.
        document.SetAttribute(u"macro_name", shownName);
        document.SetAttribute(u"macro_type", Decimal(macro.play_type));
        document.SetAttribute(u"play_times", Decimal(macro.play_times));
        document.SetAttribute(u"delay_type", Decimal(macro.delay_type));
        document.SetAttribute(u"delay_time", Decimal(macro.delay_time));

        // macroinfo was not entered, so macroitems becomes its sibling under macro; entering
        // macroitems then makes each item its child.
        document.AppendElement(u"macroitems");
        document.EnterElement();
        std::vector<store::MacroStep> steps;
        if (!database.ListMacroStepsChecked(macroId, steps)) {
            result.status = MacroExportStatus::StoreUnreadable;
            return result;
        }
        for (const store::MacroStep& step : steps) {
            document.AppendElement(u"item");
            document.SetAttribute(u"desc", step.desc);
            document.SetAttribute(u"index", Decimal(step.record_index));
            document.SetAttribute(u"type", Decimal(step.type));
            document.SetAttribute(u"value", Decimal(step.value));
            // The step's delay time is stored under "timestamp".
            document.SetAttribute(u"timestamp", Decimal(step.delay_time));
        }
    }
    // The folder is checked only after reading, so a missing macro or unreadable store is reported
    // ahead of NoFolder.
    if (!platform::IsDirectory(folder)) {
        result.status = MacroExportStatus::NoFolder;
        return result;
    }
    result.status = document.SaveFile(result.path) ? MacroExportStatus::Written
                                                   : MacroExportStatus::WriteFailed;
    return result;
}

MacroImportResult ImportMacro(store::ProfileDatabase& database, const std::string& path) {
    MacroImportResult result;
    // Checking existence first separates NoFile from a file that exists but fails to load.
    if (!PathExists(path)) {
        result.status = ImportStatus::NoFile;
        return result;
    }
    xml::XmlDocument document;
    if (!document.LoadFile(path)) {
        result.status = ImportStatus::NotReadable;
        return result;
    }
    if (!document.FindNextElement(u"macro")) {
        result.status = ImportStatus::WrongKind;
        return result;
    }
    document.EnterElement();
    // The cursor only moves forward, so a macroitems placed before macroinfo is passed over here
    // and not found by the later search.
    document.FindNextElement(u"macroinfo");  // when missing, the macro gets empty settings
    store::MacroInfo macro;
    macro.name = document.GetAttribute(u"macro_name");
    macro.play_type = ReadNumber(document.GetAttribute(u"macro_type"));
    macro.play_times = ReadNumber(document.GetAttribute(u"play_times"));
    macro.delay_type = ReadNumber(document.GetAttribute(u"delay_type"));
    macro.delay_time = ReadNumber(document.GetAttribute(u"delay_time"));
    // The name is reported even when the store later refuses the macro.
    result.name = macro.name;

    // The macro and its steps are one transaction: a store that refuses any of it (read-only,
    // locked by another program, damaged) keeps no macro without its steps.
    store::ProfileDatabase::Transaction transaction(database);
    // A non-positive id means the insert failed; no steps are gathered then.
    const int id = database.InsertMacro(macro);
    std::vector<store::MacroStep> steps;
    if (id > 0 && document.FindNextElement(u"macroitems")) {
        document.EnterElement();
        while (document.FindNextElement(u"item")) {
            store::MacroStep step;
            step.macro_id = id;
            step.desc = document.GetAttribute(u"desc");
            step.record_index = ReadNumber(document.GetAttribute(u"index"));
            step.type = ReadNumber(document.GetAttribute(u"type"));
            step.value = ReadNumber(document.GetAttribute(u"value"));
            step.delay_time = ReadNumber(document.GetAttribute(u"timestamp"));
            steps.push_back(std::move(step));
        }
        document.LeaveElement();
    }
    // The count is taken before the steps are moved into the store call.
    const int count = static_cast<int>(steps.size());
    // Short-circuit order: a failed insert skips AddMacroSteps, and a failed AddMacroSteps skips
    // Commit, so Commit is reached only when both succeeded.
    if (id <= 0 || !database.AddMacroSteps(std::move(steps)) || !transaction.Commit()) {
        result.status = ImportStatus::StoreFailed;
        return result;
    }
    // The id and step count are filled only on success; stepsSkipped stays 0.
    result.macroId = id;
    result.status = ImportStatus::Imported;
    result.stepsStored = count;
    return result;
}

}  // namespace exchange
