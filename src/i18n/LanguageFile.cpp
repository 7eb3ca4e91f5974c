/*
 * Reads texts from INI-style language files and serves them through one shared cache. A file is
 * decoded to UTF-16 according to its byte order mark and cut at the read limit to its last whole
 * line. It is then scanned line by line for the first section of the wanted name, whose key=value
 * lines are collected under folded keys. LoadText asks the cache for the current language, and the
 * cache reads through LanguageFilePath. Changing the folder clears the cache, so later lookups
 * read from the new folder.
 */
#include "i18n/LanguageFile.h"

#include <mutex>
#include <optional>

#include "base/Utf.h"
#include "i18n/Language.h"
#include "i18n/LanguageFileCache.h"
#include "platform/FileIo.h"
#include "platform/Folders.h"

namespace i18n {

namespace {

// Reads UTF-16 in either byte order when the first two bytes are a byte order mark, dropping an
// odd last byte; for example FF FE 41 00 gives u"A". Anything else is read as UTF-8, with a
// leading EF BB BF skipped.
std::u16string DecodeFile(const std::string& bytes) {
    const auto at = [&](size_t i) { return static_cast<unsigned char>(bytes[i]); };
    if (bytes.size() >= 2 &&
        ((at(0) == 0xFF && at(1) == 0xFE) || (at(0) == 0xFE && at(1) == 0xFF))) {
        const bool little = at(0) == 0xFF;
        std::u16string text;
        text.reserve(bytes.size() / 2);
        for (size_t i = 2; i + 1 < bytes.size(); i += 2) {
            text.push_back(little ? char16_t(at(i) | (at(i + 1) << 8))
                                  : char16_t((at(i) << 8) | at(i + 1)));
        }
        return text;
    }
    std::string_view view(bytes);
    if (view.size() >= 3 && at(0) == 0xEF && at(1) == 0xBB && at(2) == 0xBF) {
        view.remove_prefix(3);
    }
    return base::Utf8ToUtf16(view);
}

// The ideographic space U+3000 and U+FEFF also count as blank, so they are trimmed like spaces.
bool IsBlank(char16_t c) {
    return c == u' ' || c == u'\t' || c == 0x3000 || c == 0xFEFF;
}

std::u16string_view Trim(std::u16string_view text) {
    while (!text.empty() && IsBlank(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && IsBlank(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

// A section or key name as the lookup compares it: trimmed, ASCII letters in lower case.
std::u16string Folded(std::u16string_view name) {
    std::u16string folded(Trim(name));
    for (char16_t& c : folded) {
        if (c >= u'A' && c <= u'Z') {
            // Adding 32 maps 'A' (65) to 'a' (97); letters outside ASCII stay as they are.
            c = char16_t(c + 32);
        }
    }
    return folded;
}

// The file's text; of a file longer than the read limit, the part up to its last complete line.
std::optional<std::u16string> ReadLanguageText(const std::string& path) {
    bool whole = true;
    const std::optional<std::string> bytes =
        platform::ReadFileStart(path, kMaxLanguageFileRead, &whole);
    if (!bytes) {
        return std::nullopt;
    }
    std::u16string text = DecodeFile(*bytes);
    // A cut file may end mid-line, so the text is shortened to just after its last CR or LF, or to
    // nothing when it has neither.
    if (!whole) {
        const size_t lastBreak = text.find_last_of(u"\r\n");
        text.resize(lastBreak == std::u16string::npos ? 0 : lastBreak + 1);
    }
    return text;
}

}  // namespace

namespace {

std::mutex g_folderMutex;
std::string g_folder;  // empty: beside the executable

}  // namespace

std::string LanguageFolder() {
    {
        std::lock_guard lock(g_folderMutex);
        if (!g_folder.empty()) {
            return g_folder;
        }
    }
    return platform::ResourceFolder() + "language/";
}

void SetLanguageFolder(const std::string& folder) {
    {
        std::lock_guard lock(g_folderMutex);
        g_folder = folder;
        // Adds the trailing '/' so that LanguageFilePath can append the file name directly; for
        // example "lang" becomes "lang/".
        if (!g_folder.empty() && g_folder.back() != '/') {
            g_folder += '/';
        }
    }
    // The kept sections came from the old folder, so they are forgotten.
    ReloadTexts();
}

std::string LanguageFilePath(int languageId) {
    return LanguageFolder() + std::to_string(languageId) + ".lan";
}

SectionTexts ReadSection(const std::string& path, std::u16string_view section) {
    SectionTexts texts;
    const std::optional<std::u16string> text = ReadLanguageText(path);
    if (!text) {
        return texts;
    }
    const std::u16string wanted = Folded(section);
    std::u16string_view rest(*text);
    bool inSection = false;
    while (!rest.empty()) {
        // Splitting on either CR or LF turns CR LF into a line followed by an empty one; the empty
        // line has no '[' and no '=', so it is skipped.
        size_t end = rest.find_first_of(u"\r\n");
        std::u16string_view line = rest.substr(0, end);
        rest = end == std::u16string_view::npos ? std::u16string_view() : rest.substr(end + 1);
        line = Trim(line);
        if (!line.empty() && line.front() == u'[') {
            if (inSection) {
                break;  // only the first section of that name counts
            }
            const size_t close = line.find(u']');
            // A header with no ']' uses the rest of the line as its name, so "[LAN" matches
            // section LAN.
            inSection =
                Folded(line.substr(
                    1, close == std::u16string_view::npos ? line.size() - 1 : close - 1)) == wanted;
            continue;
        }
        if (!inSection) {
            continue;
        }
        const size_t equals = line.find(u'=');
        if (equals == std::u16string_view::npos) {
            continue;
        }
        std::u16string_view value = Trim(line.substr(equals + 1));
        // One pair of matching quotes is removed: 'abc' gives abc, while 'abc" is kept as written.
        if (value.size() >= 2 && (value.front() == u'"' || value.front() == u'\'') &&
            value.back() == value.front()) {
            value = value.substr(1, value.size() - 2);
        }
        // emplace keeps the first line of a key.
        texts.emplace(Folded(line.substr(0, equals)),
                      std::u16string(value.substr(0, kMaxTextLength)));
    }
    return texts;
}

std::u16string FindText(const SectionTexts& texts, std::u16string_view key) {
    const auto found = texts.find(Folded(key));
    return found == texts.end() ? std::u16string() : found->second;
}

std::u16string ReadProfileString(const std::string& path, std::u16string_view section,
                                 std::u16string_view key) {
    return FindText(ReadSection(path, section), key);
}

namespace {

// Never destroyed, so a thread that looks a text up while the process ends finds it intact.
LanguageFileCache& SharedTexts() {
    static LanguageFileCache* const cache = new LanguageFileCache(LanguageFilePath);
    return *cache;
}

}  // namespace

std::u16string LoadText(int key, const char* section) {
    // A null section becomes an empty name, and the numeric key is looked up as its decimal text;
    // for example 57 looks up key "57".
    return SharedTexts().Text(CurrentLanguage(), base::AsciiToUtf16(section ? section : ""),
                              base::AsciiToUtf16(std::to_string(key)));
}

void ReloadTexts() {
    SharedTexts().Reload();
}

}  // namespace i18n
