/*
 * Implements the button subcommand, which stores a new function for one button of the current
 * profile in the settings database without talking to the mouse. Add registers the button number,
 * the function name, the free argument words and the modifier flags with CLI11, which writes them
 * into the member fields. Run checks these against the button function table and checks the
 * left-button lock. It then builds a key mapping through KeyAssignment according to the function's
 * kind and saves it. Command-line mistakes come back as usage results, store and lookup failures
 * as failed results, and success reports the stored mapping as text and JSON.
 */
#include "cli/ButtonCommand.h"

#include <cctype>

#include "base/Utf.h"
#include "cli/CliFailures.h"
#include "cli/CliSession.h"
#include "cli/CliText.h"
#include "protocol/KeyTables.h"
#include "settings/ButtonFunctionTable.h"
#include "settings/KeyAssignment.h"
#include "store/ConfigDefaults.h"

namespace cli {

namespace {

using settings::ButtonFunctionTable;
using settings::KeyAssignment;
using Kind = ButtonFunctionTable::Kind;

// Keyboard usages 224..231 are the modifiers, which the dialog never captures as the key.
constexpr int kFirstModifierUsage = 224;
constexpr int kLastModifierUsage = 231;
// UsageOfKeyName scans usages 1 through this value.
constexpr int kLastUsage = 255;
// The key_code whose assignment Run refuses while leftbtn_lock is on.
constexpr int kLeftButton = 1;

// A key name compared without case and blanks, so "page up", "PageUp" and "Page Up" agree.
std::string Folded(std::string_view name) {
    // Only spaces are dropped, not tabs. The unsigned char cast keeps tolower defined for bytes
    // above 127; for example, "Page Up" becomes "pageup".
    std::string folded;
    for (char c : name) {
        if (c != ' ') {
            folded += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        }
    }
    return folded;
}

// The keyboard usage of a key name of the key-name table (the first usage of a name that
// appears twice); 0 when there is none.
int UsageOfKeyName(std::string_view name) {
    const std::string wanted = Folded(name);
    // A linear scan in ascending order, so the lowest usage wins for a duplicate name. Empty table
    // names are skipped and never match.
    for (int usage = 1; usage <= kLastUsage; ++usage) {
        const std::u16string keyName = protocol::KeyUsageName(usage);
        if (!keyName.empty() && Folded(base::Utf16ToUtf8(keyName)) == wanted) {
            return usage;
        }
    }
    return 0;
}

std::string ChoiceNames(Kind kind) {
    std::string names;
    for (const ButtonFunctionTable::Choice& choice : ButtonFunctionTable::Choices(kind)) {
        // Joins the choice names in table order with ", "; the result is empty when the kind has
        // no choices.
        names += (names.empty() ? "" : ", ") + std::string(choice.name);
    }
    return names;
}

// Builds the --help footer: one line per table function, with the argument shape its kind takes;
// Fixed functions show only their name.
std::string Help() {
    std::string text =
        "Buttons are numbered as on the key page: 1 to 7 (stored as key_code 1, 2, 3, 4, 5, 7, "
        "8).\nFunctions:\n";
    for (const ButtonFunctionTable::Function& function : ButtonFunctionTable::Functions()) {
        text += "  " + std::string(function.name);
        switch (function.kind) {
            case Kind::Keyboard:
                text +=
                    " [KEY] [--shift] [--ctrl] [--alt] [--win]   a key name such as A, F5, "
                    "Enter, \"Page Up\", \"Num 1\"";
                break;
            case Kind::Macro:
                text += " ID   a macro of 'varneth-cli macro list'";
                break;
            case Kind::Multimedia:
            case Kind::Shortcut:
                text += " NAME   one of " + ChoiceNames(function.kind);
                break;
            case Kind::Fixed:
                break;
        }
        text += "\n";
    }
    return text;
}

}  // namespace

// CLI11 writes the parsed values straight into the members that Run reads, so Run is meaningful
// only after a parse. N is range-checked to 1..kPageButtons here, so Run always gets a valid
// button number.
CLI::App* ButtonCommand::Add(CLI::App& parent) {
    CLI::App* command = parent.add_subcommand(
        "button", "Assign a function to a button of the current profile (sent by the next upload)");
    command->add_option("N", m_button, "The button, 1 to 7 as on the key page")
        ->required()
        ->check(CLI::Range(1, ButtonFunctionTable::kPageButtons));
    command->add_option("FUNCTION", m_function, "The function (see below)")->required();
    // A vector, so it takes every remaining word; Run joins them.
    command->add_option("ARGUMENT", m_arguments, "The key, macro id or entry the function needs");
    command->add_flag("--shift", m_shift, "Keyboard key: with Shift");
    command->add_flag("--ctrl", m_ctrl, "Keyboard key: with Ctrl");
    command->add_flag("--alt", m_alt, "Keyboard key: with Alt");
    command->add_flag("--win", m_win, "Keyboard key: with the Windows (super) key");
    command->footer(Help());
    return command;
}

CommandResult ButtonCommand::Run(CliSession& session) {
    // The function is looked up first, so an unknown name is reported before any other problem.
    const ButtonFunctionTable::Function* function = ButtonFunctionTable::FindFunction(m_function);
    if (!function) {
        return CommandResult::Usage("there is no button function " + m_function +
                                    " (see: varneth-cli button --help)");
    }
    const bool modifiers = m_shift || m_ctrl || m_alt || m_win;
    // Modifier flags are refused rather than ignored for every kind that has no use for them.
    if (modifiers && function->kind != Kind::Keyboard) {
        return CommandResult::Usage("--shift, --ctrl, --alt and --win belong to the key function");
    }
    // A key name may be given in several words ("Page Up" without quotes).
    std::string argument;
    for (const std::string& word : m_arguments) {
        // Words are joined with single spaces, so Page Up given as two words becomes "Page Up".
        argument += (argument.empty() ? "" : " ") + word;
    }
    const bool needsArgument = function->kind == Kind::Macro ||
                               function->kind == Kind::Multimedia ||
                               function->kind == Kind::Shortcut;
    // All argument checks come before any database access, so a wrong command line changes nothing
    // and returns a usage result.
    if (needsArgument && argument.empty()) {
        return CommandResult::Usage(std::string(function->name) + " needs " +
                                    (function->kind == Kind::Macro
                                         ? std::string("a macro id")
                                         : "one of " + ChoiceNames(function->kind)));
    }
    if (function->kind == Kind::Fixed && !m_arguments.empty()) {
        return CommandResult::Usage(std::string(function->name) + " takes no argument");
    }
    // Only the keyboard kind accepts several words; these kinds refuse two words even though the
    // words were joined above.
    if (needsArgument && m_arguments.size() > 1) {
        return CommandResult::Usage(std::string(function->name) + " takes one argument");
    }

    store::ProfileDatabase& database = session.Database();
    const int profile = session.CurrentProfile();
    const int keyCode = ButtonFunctionTable::KeyCodeOfButton(m_button);
    if (keyCode == kLeftButton) {
        // The key page offers the left button's list only while the left-button lock is off.
        std::u16string lock;
        if (database.GetConfigValueChecked(profile, store::config_key::kLeftButtonLock, lock) ==
            store::ReadStatus::Failed) {
            return CommandResult::Failed("cannot read leftbtn_lock: " + StoreReadProblem(database) +
                                         "; nothing was changed");
        }
        // Any value other than exactly "0" counts as locked; a Missing read is not treated as a
        // failure and goes on to this comparison.
        if (lock != u"0") {
            return CommandResult::Failed(
                "button 1 is locked while leftbtn_lock is on; run 'varneth-cli set leftbtn_lock "
                "0' first");
        }
    }

    store::KeyMapping mapping;
    switch (function->kind) {
        case Kind::Fixed:
            mapping = *KeyAssignment::Fixed(profile, keyCode, function->type);
            break;
        case Kind::Keyboard: {
            int usage = 0;
            if (!argument.empty()) {
                // With a name, the lookup ignores case and spaces. Without one, a modifier alone
                // is allowed and usage stays 0.
                usage = UsageOfKeyName(argument);
                if (usage == 0) {
                    return CommandResult::Usage("there is no key " + Quoted(argument) +
                                                " (see: varneth-cli button --help)");
                }
                // A name that resolves to a modifier usage is refused, because modifiers are
                // stored as bits, not as the key.
                if (usage >= kFirstModifierUsage && usage <= kLastModifierUsage) {
                    return CommandResult::Usage(
                        "a modifier is not a key of its own: use --shift, --ctrl, --alt or "
                        "--win");
                }
            } else if (!modifiers) {
                return CommandResult::Usage("key needs a key name, a modifier or both");
            }
            // Each flag adds its own settings bit; for example, --ctrl --alt gives kModifierCtrl |
            // kModifierAlt.
            const int bits =
                (m_ctrl ? settings::kModifierCtrl : 0) | (m_shift ? settings::kModifierShift : 0) |
                (m_alt ? settings::kModifierAlt : 0) | (m_win ? settings::kModifierWin : 0);
            mapping = KeyAssignment::Keyboard(profile, keyCode, usage, bits,
                                              usage ? protocol::KeyUsageName(usage) : u"");
            break;
        }
        case Kind::Macro: {
            int id = 0;
            store::MacroInfo macro;
            // An argument that ParseCount rejects never reaches the database and is reported like
            // a macro that does not exist.
            const store::ReadStatus found = ParseCount(argument, id)
                                                ? database.GetMacroChecked(id, macro)
                                                : store::ReadStatus::Missing;
            // A read failure and a missing macro get different messages, so a locked or damaged
            // store is not reported as a bad id.
            if (found == store::ReadStatus::Failed) {
                return CommandResult::Failed("cannot read macro " + argument + ": " +
                                             StoreReadProblem(database) + "; nothing was changed");
            }
            if (found == store::ReadStatus::Missing) {
                return CommandResult::Failed("there is no macro " + argument +
                                             " (see: varneth-cli macro list)");
            }
            // The macro's stored name becomes the mapping's description.
            mapping = KeyAssignment::Macro(profile, keyCode, id, macro.name);
            break;
        }
        case Kind::Multimedia:
        case Kind::Shortcut: {
            // An unknown choice name is a usage error whose message lists every valid name.
            const ButtonFunctionTable::Choice* choice =
                ButtonFunctionTable::FindChoice(function->kind, argument);
            if (!choice) {
                return CommandResult::Usage(std::string(function->name) + " takes one of " +
                                            ChoiceNames(function->kind) + ", not " + argument);
            }
            mapping = *KeyAssignment::Choice(profile, keyCode, function->type, choice->value);
            break;
        }
    }
    // A result of 0 counts as failure. Nothing is sent to the mouse here; the change waits in the
    // store for the next upload.
    if (database.SaveKeyMapping(mapping) == 0) {
        return CommandResult::Failed("cannot store the function of button " +
                                     std::to_string(m_button) + ": " + StoreWriteProblem(database));
    }
    // The text comes from the stored mapping, so it shows what was saved, not what was typed.
    const std::string shown = Utf8(KeyAssignment::ShownText(mapping));
    // The JSON result holds the stored mapping's fields next to the button number, its key code
    // and the shown text.
    return CommandResult::Done("profile " + std::to_string(profile) + ", button " +
                                   std::to_string(m_button) + ": " + shown + "\n",
                               {{"profile", profile},
                                {"button", m_button},
                                {"key_code", keyCode},
                                {"macro_type", mapping.macro_type},
                                {"macro_value", mapping.macro_value},
                                {"macro_value2", mapping.macro_value2},
                                {"macro_value3", mapping.macro_value3},
                                {"macro_desc", Utf8(mapping.macro_desc)},
                                {"text", shown}});
}

}  // namespace cli
