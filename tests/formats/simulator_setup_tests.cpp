// The roster's lines and the options block of gameopts.cfg.
#include "formats/simulator_setup.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/record_lines.h"

namespace {

using testing_support::driverLine;

constexpr std::array<int, 8> someRatings = {100, 101, 102, 103, 104, 105, 106, 107};

// Nine header lines put the first driver line at index 9, which is the line the player's name is
// read from.
std::vector<std::string> headerAnd(const std::vector<std::string>& driverLines) {
    std::vector<std::string> lines;
    for (int i = 1; i <= 9; ++i) {
        lines.push_back("; header line " + std::to_string(i) + "\n");
    }
    lines.insert(lines.end(), driverLines.begin(), driverLines.end());
    return lines;
}

struct PlayerCase {
    const char* label;
    std::vector<std::string> lines;
    std::string name;
};

// Underscores in the roster's name come back as spaces. A missing line ten, or one that ends
// before the name, gives an empty name and no error.
TEST(RosterTest, PlayerNameIsLineTen) {
    const PlayerCase cases[] = {
        {"LineTen",
         headerAnd({driverLine(1, someRatings, "Ann_Player") + "\n",
                    driverLine(2, someRatings, "Bob_Computer") + "\n"}),
         "Ann Player"},
        {"NineLinesOnly", headerAnd({}), ""},
        {"NoLines", {}, ""},
        // A header line that looks like a driver line is never the player's.
        {"HeaderLooksLikeADriver",
         std::vector<std::string>(9, driverLine(9, someRatings, "Not_Me") + "\n"), ""},
        {"LineEndsInsideTheName", headerAnd({std::string(48, ' ') + "Short\n"}), "Short"},
        {"LineEndsBeforeTheName", headerAnd({"       1   \n"}), ""},
    };
    for (const PlayerCase& c : cases) {
        EXPECT_EQ(formats::roster::playerName(c.lines), c.name) << c.label;
    }
}

TEST(RosterTest, CarNumberAndNameOfADriverLine) {
    const std::string line = driverLine(27, someRatings, "Al_Unser_Jr") + "\n";
    EXPECT_EQ(formats::roster::carNumber(line), 27);
    EXPECT_EQ(formats::roster::driverName(line), "Al Unser Jr");
    // A line too short for the fields gives 0 and an empty name.
    EXPECT_EQ(formats::roster::carNumber("short"), 0);
    EXPECT_EQ(formats::roster::driverName("short"), "");
}

// Only the race's fields change; the car set's name is cut to its seven characters.
TEST(OptionsBlockTest, PutRaceOptionsWritesOnlyItsFields) {
    formats::OptionsBlock block;
    // A fill that is not zero makes untouched bytes recognisable and shows that the zero field is
    // really written, although RaceOptions is given no value for it.
    block.fill(0xAB);
    formats::RaceOptions race;
    race.carSetName = "wvydh78-and-more";
    race.realStrength = -2;
    race.carCount = 28;
    race.raceTypeA = 150;
    race.raceTypeB = 20;
    race.direction = 224;

    formats::putRaceOptions(block, race);

    EXPECT_EQ(formats::optionsNumberAt(block, formats::optRealStrength), -2);
    // The name has eight bytes, 76 to 83: seven characters and a closing NUL. The length of 8
    // makes the comparison include that NUL.
    EXPECT_EQ(std::string(block.begin() + 76, block.begin() + 84), std::string("wvydh78\0", 8));
    EXPECT_EQ(formats::optionsNumberAt(block, formats::optCarCount), 28);
    EXPECT_EQ(formats::optionsNumberAt(block, formats::optZeroField), 0);
    EXPECT_EQ(formats::optionsNumberAt(block, formats::optRaceTypeA), 150);
    EXPECT_EQ(block[152], 224);
    EXPECT_EQ(formats::optionsNumberAt(block, formats::optRaceTypeB), 20);
    // Several of these offsets touch a written field: 75 and 84 lie on either side of the name and
    // 151 just before the direction, so a write one byte too wide shows up.
    for (std::size_t offset : {0u, 63u, 68u, 75u, 84u, 89u, 136u, 141u, 144u, 149u, 151u}) {
        EXPECT_EQ(block[offset], 0xAB) << offset;
    }
}

// A block read from a short file has no number where its bytes end.
TEST(OptionsBlockTest, NumberAtNeedsAllFourBytes) {
    // The low byte comes first, so 2A 01 00 00 is 0x12A, and four FF bytes are -1 because the
    // number is signed. Offset 6 uses the last four of the ten bytes; offset 7 would need an
    // eleventh.
    const std::vector<std::uint8_t> bytes = {0, 0, 0x2A, 0x01, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF};
    EXPECT_EQ(formats::optionsNumberAt(bytes, 2), 0x12A);
    EXPECT_EQ(formats::optionsNumberAt(bytes, 6), -1);
    EXPECT_EQ(formats::optionsNumberAt(bytes, 7), std::nullopt);
    EXPECT_EQ(formats::optionsNumberAt({}, 0), std::nullopt);
}

}  // namespace
