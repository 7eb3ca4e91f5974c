#pragma once

#include <cstddef>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "i18n/LanguageFile.h"

namespace i18n {

// The sections of one language's file, each read once and then kept, so a window that looks up
// some hundred texts reads its language file once instead of once per text. It keeps one
// language at a time: a lookup in another language forgets what was kept and reads that
// language's file, so a language switch at run time shows the new language at once. Every
// operation is safe from any thread.
class LanguageFileCache {
  public:
    // Gives the file of a language identifier.
    using PathOfLanguage = std::function<std::string(int languageId)>;

    explicit LanguageFileCache(PathOfLanguage pathOf);

    // Text `key` of `section` in the file of `languageId`, with the lookup rules of
    // ReadProfileString; empty when the file, the section or the key is missing. A missing
    // file or section is kept as empty too, until Reload or a change of language.
    std::u16string Text(int languageId, std::u16string_view section, std::u16string_view key);

    // Forgets every kept section: the next lookup reads the file again.
    void Reload();

    // How many times a section was read from a file since construction.
    size_t FileReads() const;

  private:
    PathOfLanguage m_pathOf;
    mutable std::mutex m_mutex;
    int m_language = 0;  // the language of the kept sections (0: none kept)
    std::vector<std::pair<std::u16string, SectionTexts>> m_sections;  // section name, texts
    size_t m_reads = 0;
};

}  // namespace i18n
