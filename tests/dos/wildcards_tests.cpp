#include "dos/wildcards.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(Wildcards, MatchNameAndExtensionApartWithoutRegardToCase) {
    struct Case {
        const char* pattern;
        const char* name;
        bool matches;
    };
    const std::vector<Case> cases = {
        {"*.*", "go03.bat", true},
        {"*", "drivers2.txt", true},
        {"*.bat", "GO03.BAT", true},
        {"*.bat", "go03.bak", false},
        {"go??.bat", "go03.bat", true},
        {"go??.bat", "go3.bat", true},  // "?" may end a part
        {"go??.bat", "go123.bat", false},
        {"go?3.bat", "go3.bat", false},
        {"*.", "readme", true},
        {"*.", "readme.txt", false},
        {"mip*", "mip03", true},
        {"mip*", "mip03.exe", false},  // no dot: no extension
        {"m*3.e*", "mip03.exe", true},
        {"a.txt", "A.TXT", true},
        {"*.txt", "a.b.txt", true},
        {"?.txt", ".txt", false},
        {"*_old.pcx", "car_new.pcx", true},  // "*" ends its part, as in DOS
        {"g*x.b*z", "go03.bat", true},
        {"*_old.pcx", "car_old.txt", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(dos::matchesWildcard(c.pattern, c.name), c.matches) << c.pattern << " " << c.name;
    }
}

TEST(Wildcards, TargetNamesTakeTheSourceNameWherePatternsSaySo) {
    struct Case {
        const char* pattern;
        const char* name;
        const char* result;
    };
    const std::vector<Case> cases = {
        {"*.bak", "go03.bat", "go03.bak"},  {"*.*", "go03.bat", "go03.bat"},
        {"??04.*", "go03.bat", "go04.bat"}, {"new*.txt", "old.txt", "new.txt"},
        {"*", "go03.bat", "go03"},          {"x?.?", "a", "x"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(dos::nameUnderPattern(c.pattern, c.name), c.result) << c.pattern << " " << c.name;
    }
}

}  // namespace
