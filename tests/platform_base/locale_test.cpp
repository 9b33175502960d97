/*
 * Checks which locale the environment variables select and what GetLocaleInfo then reports for it.
 * Each test changes the environment through a ScopedEnv and reads the answers back with Info. The
 * settings are changed between queries in one process, so an answer kept from an earlier setting
 * would fail.
 */
#include "platform/base/Locale.h"
#include "platform/base/WinError.h"

#include "tests/platform_base/ScopedEnv.h"

#include <gtest/gtest.h>

#include <string>

namespace {

std::string Info(LCTYPE type, LCID lcid = LOCALE_USER_DEFAULT)
{
    char buf[100];
    int n = GetLocaleInfo(lcid, type, buf, sizeof buf);
    return n > 0 ? std::string(buf, static_cast<size_t>(n - 1)) : std::string("<none>");
}

TEST(Locale, FromTheLocaleNameOfTheEnvironment)
{
    struct Case
    {
        const char* lang;
        LCID lcid;
        const char* shortDate;
        const char* decimal;
        const char* language;
    } cases[] = {
        {"de_DE.UTF-8", 1031, "dd.MM.yyyy", ",", "de"},
        {"en_US.UTF-8", 1033, "M/d/yyyy", ".", "en"},
        {"de_CH.UTF-8@euro", 2055, "dd.MM.yyyy", ".", "de"},
        {"fr", 1036, "dd/MM/yyyy", ",", "fr"},
        {"sv_SE", 1053, "yyyy-MM-dd", ",", "sv"},
        {"C", 0, "<none>", "<none>", "<none>"},
        {"POSIX", 0, "<none>", "<none>", "<none>"},
        {"xx_YY.UTF-8", 0, "<none>", "<none>", "<none>"},
    };
    ScopedEnv env;
    // The encoding and the "@euro" suffix do not matter, and "fr" without a country still gives
    // 1036. C, POSIX and unknown names give LCID 0 and no data.
    for (const Case& c : cases) {
        env.PinLocale(c.lang);
        EXPECT_EQ(c.lcid, GetUserDefaultLCID()) << c.lang;
        EXPECT_EQ(c.shortDate, Info(LOCALE_SSHORTDATE)) << c.lang;
        EXPECT_EQ(c.decimal, Info(LOCALE_SDECIMAL)) << c.lang;
        EXPECT_EQ(c.language, Info(LOCALE_SISO639LANGNAME)) << c.lang;
    }
}

TEST(Locale, CategoriesAndBuffers)
{
    ScopedEnv env;
    env.PinLocale("de_DE.UTF-8");
    env.Set("LC_TIME", "en_US.UTF-8");
    env.Set("LC_NUMERIC", "en_GB.UTF-8");
    EXPECT_EQ("M/d/yyyy", Info(LOCALE_SSHORTDATE));
    EXPECT_EQ(".", Info(LOCALE_SDECIMAL));
    EXPECT_EQ(1031u, GetUserDefaultLCID());
    // LC_ALL outranks the LC_TIME set above and changes the default LCID too.
    env.Set("LC_ALL", "sv_SE.UTF-8");
    EXPECT_EQ("yyyy-MM-dd", Info(LOCALE_SSHORTDATE));
    EXPECT_EQ(1053u, GetUserDefaultLCID());

    // An explicit LCID ignores the environment, still Swedish here; 3079 is 0x0C07, hence "0c07".
    EXPECT_EQ("dd.MM.yyyy", Info(LOCALE_SSHORTDATE, 3079));
    EXPECT_EQ("0c07", Info(LOCALE_ILANGUAGE, 3079));
    EXPECT_EQ("AT", Info(LOCALE_SISO3166CTRYNAME, 3079));
    EXPECT_EQ(11, GetLocaleInfo(3079, LOCALE_SSHORTDATE, nullptr, 0)) << "the size needed";
    char small[4];
    EXPECT_EQ(0, GetLocaleInfo(3079, LOCALE_SSHORTDATE, small, sizeof small));
    EXPECT_EQ(ERROR_INSUFFICIENT_BUFFER, GetLastError());
}

}  // namespace
