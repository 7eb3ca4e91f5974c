#pragma once

#include <string_view>

namespace platform {

// The desktop's user-interface language as the Windows identifier of its primary language, from
// the first of LANGUAGE, LC_ALL, LC_MESSAGES and LANG that names a language: any English locale
// (en_GB, en_CA...) gives 1033, any Russian one 1049, any Chinese one 2052, German 1031 and so
// on. The territory does not count, so every English-speaking user gets the English window.
// "C", "POSIX" and an unset environment count as English (1033).
int SystemUiLanguage();

// The identifier of a locale's primary language ("en_GB.UTF-8" -> 1033, "zh_TW" -> 2052);
// 0 when the language is unknown.
int PrimaryLanguageId(std::string_view locale);

// Maps one locale name ("ru_RU.UTF-8", "en_US", "zh_CN", "de", "sr_RS@latin"...) to a Windows
// language identifier; 0 when the language is unknown.
int LocaleToLanguageId(std::string_view locale);

}  // namespace platform
