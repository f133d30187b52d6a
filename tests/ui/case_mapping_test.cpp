// Case mapping by full Unicode rules, with ICU loaded only for texts that need more than ASCII.

#include <dlfcn.h>
#include <gtest/gtest.h>
#include <unicode/uvernum.h>

#include <cstdlib>

#include "ui/case_mapping.hpp"

namespace kemu::ui {
namespace {

TEST(CaseMapping, MapsAsciiAndUnicodeTextsByTheRootLocalesRules) {
    struct Case {
        const char* in;
        const char* upper;
        const char* lower;
    };
    const Case cases[] = {
        {"", "", ""},
        {"Log In 2", "LOG IN 2", "log in 2"},
        {"Istanbul", "ISTANBUL", "istanbul"},  // no language's dotted i
        {"Stra\xC3\x9F" "e", "STRASSE", "stra\xC3\x9F" "e"},
        {"\xC3\x84rger", "\xC3\x84RGER", "\xC3\xA4rger"},
        {"\xCE\xB1\xCE\xA1", "\xCE\x91\xCE\xA1", "\xCE\xB1\xCF\x81"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(case_mapping::upper(c.in), c.upper) << c.in;
        EXPECT_EQ(case_mapping::lower(c.in), c.lower) << c.in;
    }
}

bool icu_loaded() {
    void* handle = ::dlopen("libicuuc.so." U_ICU_VERSION_SHORT, RTLD_NOW | RTLD_NOLOAD);
    if (handle != nullptr) ::dlclose(handle);
    return handle != nullptr;
}

TEST(CaseMappingDeathTest, IcuIsLoadedByTheFirstTextBeyondAsciiOnly) {
    // In a fresh process, so that no earlier test has loaded it.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            if (icu_loaded()) std::exit(2);
            (void)case_mapping::upper("Log In");
            if (icu_loaded()) std::exit(3);
            (void)case_mapping::upper("\xC3\xBC" "ber");
            std::exit(icu_loaded() ? 0 : 4);
        },
        ::testing::ExitedWithCode(0), "");
}

}  // namespace
}  // namespace kemu::ui
