/*
 * Checks how locale strings map to numeric language identifiers, once with the region kept and
 * once by primary language only, and how SystemUiLanguage picks among LANGUAGE, LC_ALL,
 * LC_MESSAGES and LANG. The tests set and unset variables in the process environment and clear
 * them again at the end, so they must not run at the same time as anything else that reads those
 * variables.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/SystemLanguage.h"

namespace {

TEST(SystemLanguage, LocaleNamesMapToLanguageIdentifiers) {
    struct Case {
        const char* locale;
        int id;
    };
    // Region variants get their own identifier, while a codeset suffix (.UTF-8, .eucJP) or an @
    // modifier is ignored. A hyphen separates like an underscore, as pt-BR shows. C, POSIX and
    // C.UTF-8 all give 1033, and unknown or empty locales give 0.
    const Case cases[] = {
        {"ru_RU.UTF-8", 1049}, {"ru", 1049},         {"en_US.UTF-8", 1033},
        {"en_GB.UTF-8", 2057}, {"en", 1033},         {"zh_CN.UTF-8", 2052},
        {"zh_TW", 1028},       {"de_DE@euro", 1031}, {"de_AT", 3079},
        {"ja_JP.eucJP", 1041}, {"C", 1033},          {"POSIX", 1033},
        {"C.UTF-8", 1033},     {"xx_YY", 0},         {"", 0},
        {"pt-BR", 1046},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(platform::LocaleToLanguageId(c.locale), c.id) << c.locale;
    }
}

TEST(SystemLanguage, TheDesktopLanguageCountsByItsPrimaryLanguage) {
    struct Case {
        const char* locale;
        int id;
    };
    // Unlike LocaleToLanguageId, the region is dropped here: en_GB gives 1033 rather than 2057,
    // zh_TW gives 2052 rather than 1028, and pt_BR gives 2070. A locale with no language part,
    // such as _GB, gives 0.
    const Case cases[] = {
        {"en_US.UTF-8", 1033},
        {"en_GB.UTF-8", 1033},
        {"en_CA", 1033},
        {"en_AU.UTF-8", 1033},
        {"en_IN", 1033},
        {"en_NZ@euro", 1033},
        {"en-IE", 1033},
        {"en", 1033},
        {"ru_RU.UTF-8", 1049},
        {"ru_UA.UTF-8", 1049},
        {"ru_BY", 1049},
        {"ru", 1049},
        {"zh_TW.UTF-8", 2052},
        {"zh_HK", 2052},
        {"zh_CN", 2052},
        {"de_AT", 1031},
        {"pt_BR", 2070},
        {"C", 1033},
        {"POSIX", 1033},
        {"C.UTF-8", 1033},
        {"xx_YY", 0},
        {"", 0},
        {"_GB", 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(platform::PrimaryLanguageId(c.locale), c.id) << c.locale;
    }
    // The whole desktop language, as the window's first start takes it.
    for (const Case& c : cases) {
        // Locales mapped to 0 are left out, so SystemUiLanguage is checked here only for
        // recognised languages.
        if (c.id == 0) {
            continue;
        }
        setenv("LANG", c.locale, 1);
        // The three variables that are consulted before LANG are cleared, so LANG alone decides.
        unsetenv("LANGUAGE");
        unsetenv("LC_ALL");
        unsetenv("LC_MESSAGES");
        EXPECT_EQ(platform::SystemUiLanguage(), c.id) << c.locale;
    }
    unsetenv("LANG");
}

TEST(SystemLanguage, FirstVariableThatNamesALanguageDecides) {
    const char* names[] = {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"};
    for (const char* name : names) {
        unsetenv(name);
    }
    EXPECT_EQ(platform::SystemUiLanguage(), 1033) << "nothing set counts as US English";
    setenv("LANG", "ru_RU.UTF-8", 1);
    EXPECT_EQ(platform::SystemUiLanguage(), 1049);
    // LC_ALL is consulted before LANG, so it overrides the Russian LANG.
    setenv("LC_ALL", "de_DE.UTF-8", 1);
    EXPECT_EQ(platform::SystemUiLanguage(), 1031);
    setenv("LANGUAGE", "xx:fr", 1);  // an unknown first entry skips to the next variable
    EXPECT_EQ(platform::SystemUiLanguage(), 1031);
    // LANGUAGE is consulted before all the others: its first entry, zh_CN, is recognised and
    // decides, and the trailing en entry is never reached.
    setenv("LANGUAGE", "zh_CN:en", 1);
    EXPECT_EQ(platform::SystemUiLanguage(), 2052);
    // All four variables are cleared again so that later tests do not inherit this environment.
    for (const char* name : names) {
        unsetenv(name);
    }
}

}  // namespace
