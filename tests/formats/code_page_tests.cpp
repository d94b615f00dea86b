// Host text (UTF-8) turned into the code page 437 text the screen draws.
#include <gtest/gtest.h>

#include <string>

#include "formats/code_page.h"

namespace {

struct DosTextCase {
    const char* what;
    std::string utf8;
    std::string dos;
};

TEST(DosTextOfUtf8, EachLetterBecomesItsByteOrTheStandIn) {
    const DosTextCase cases[] = {
        {"ASCII stays", "C:\\Games\\IC2\\indy.exe", "C:\\Games\\IC2\\indy.exe"},
        {"accents of the code page", "C:\\Users\\Zo\xC3\xA9\\Saisons \xC3\xA9t\xC3\xA9",
         "C:\\Users\\Zo\x82\\Saisons \x82t\x82"},
        {"capitals and signs", "\xC3\x89l\xC3\xA8ve \xC2\xA3 \xC3\x91", "\x90l\x8Ave \x9C \xA5"},
        {"a letter the code page lacks", "\xD0\x97\xD0\xB8\xD0\xBC\xD0\xB0 2027", "???? 2027"},
        {"three and four bytes", "\xE2\x82\xA7 \xE2\x82\xAC \xF0\x9F\x8F\x81!", "\x9E ? ?!"},
        {"DOS text stays", "Zo\x82 M\x81ller", "Zo\x82 M\x81ller"},
        {"a cut sequence stays", "abc\xC3", "abc\xC3"},
        {"an overlong form stays", "\xE0\x80\xAF", "\xE0\x80\xAF"},
        {"a surrogate stays", "\xED\xA0\x80", "\xED\xA0\x80"},
        {"empty", "", ""},
    };
    for (const DosTextCase& c : cases) {
        EXPECT_EQ(formats::dosTextOfUtf8(c.utf8), c.dos) << c.what;
    }
}

}  // namespace
