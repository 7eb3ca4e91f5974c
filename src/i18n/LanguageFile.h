#pragma once

#include <string>
#include <string_view>
#include <unordered_map>

namespace i18n {

// A value longer than this many UTF-16 units is cut by the lookup.
inline constexpr size_t kMaxTextLength = 259;

// How much of a language file is read. Real files are a few dozen KiB; of a larger file only
// this first part is read (up to its last complete line), so a damaged or padded file still
// gives the texts it starts with instead of none.
inline constexpr size_t kMaxLanguageFileRead = 16 * 1024 * 1024;

// The folder the language files are read from, ending in '/': ResourceFolder() + "language/" unless
// another folder was set. Safe from any thread.
std::string LanguageFolder();
// Reads the language files from `folder` from now on (empty: back to the program's own) and forgets
// the kept sections. Tests point it at a copy they may change.
void SetLanguageFolder(const std::string& folder);

// The language file of a language: LanguageFolder() + "<id>.lan".
std::string LanguageFilePath(int languageId);

// Text `key` of `section` ("LAN") in the current language's file; empty when the file, the
// section or the key is missing. A section is read from the file at its first lookup and kept:
// later lookups of the same language need no file access. A lookup in another language than
// the kept one reads that language's file afresh. Safe from any thread.
std::u16string LoadText(int key, const char* section = "LAN");

// Forgets the kept sections, so the next LoadText reads the language file again (an edited file
// shows from then on). Safe from any thread.
void ReloadTexts();

// The same lookup in a given file, read at every call, as an initialisation-file reader does
// it: section and key names match without regard to ASCII case and around-blank trimming; the
// first matching section and key win; the value is trimmed of blanks, one pair of enclosing
// quotes is removed, and it is cut at 259 units. The file may be UTF-16 LE or BE with a byte
// order mark, or UTF-8 with or without one (malformed bytes read as U+FFFD).
std::u16string ReadProfileString(const std::string& path, std::u16string_view section,
                                 std::u16string_view key);

// The keys of one section, folded (trimmed, ASCII letters in lower case), each with the value
// the lookup returns for it (the first line of a key wins).
using SectionTexts = std::unordered_map<std::u16string, std::u16string>;

// Reads the first section named `section` of a file with the rules of ReadProfileString; empty
// when the file or the section is missing.
SectionTexts ReadSection(const std::string& path, std::u16string_view section);

// The value of `key` in a section read by ReadSection; empty when it has none.
std::u16string FindText(const SectionTexts& texts, std::u16string_view key);

}  // namespace i18n
