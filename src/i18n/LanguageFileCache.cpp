#include "i18n/LanguageFileCache.h"

namespace i18n {

LanguageFileCache::LanguageFileCache(PathOfLanguage pathOf) : m_pathOf(std::move(pathOf)) {}

std::u16string LanguageFileCache::Text(int languageId, std::u16string_view section,
                                       std::u16string_view key) {
    std::lock_guard<std::mutex> lock(m_mutex);
    if (languageId != m_language) {
        m_sections.clear();
        m_language = languageId;
    }
    for (const auto& [kept, texts] : m_sections) {
        if (kept == section) {
            return FindText(texts, key);
        }
    }
    // Read while holding the lock: a second thread asking for the same section waits for this
    // read instead of reading the file too.
    ++m_reads;
    m_sections.emplace_back(std::u16string(section), ReadSection(m_pathOf(languageId), section));
    return FindText(m_sections.back().second, key);
}

void LanguageFileCache::Reload() {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_sections.clear();
    m_language = 0;
}

size_t LanguageFileCache::FileReads() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_reads;
}

}  // namespace i18n
