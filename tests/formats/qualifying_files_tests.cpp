// The qualifying files' codecs: racesave.bin's lap times, time texts, and the values of the
// simulator's NNqual.stn and of a race's NNqual.txt at their columns.
#include "formats/qualifying_files.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "support/record_lines.h"
#include "testkit/scratch_folder.h"

namespace {

TEST(Racesave, RecordsStartAt821AndAre81BytesApart) {
    EXPECT_EQ(formats::racesaveOffset(0), 821);
    EXPECT_EQ(formats::racesaveOffset(1), 902);
    EXPECT_EQ(formats::racesaveOffset(44), 821 + 81 * 44);
}

TEST(Racesave, LapTimesAreTwoBytesLittleEndianAndKeepTheLowSixteenBits) {
    unsigned char bytes[3] = {0xAA, 0xAA, 0xAA};
    formats::putLapTime(bytes, 0x1234);
    EXPECT_EQ(bytes[0], 0x34);
    EXPECT_EQ(bytes[1], 0x12);
    EXPECT_EQ(bytes[2], 0xAA);
    EXPECT_EQ(formats::getLapTime(bytes), 0x1234);
    formats::putLapTime(bytes, 65536 + 7);
    EXPECT_EQ(formats::getLapTime(bytes), 7);
}

TEST(Racesave, ReadingAndWritingInAFileTouchTwoBytesAndNeedBoth) {
    testing_support::TempFolder folder;
    const std::string path = (folder / "racesave.bin").string();
    testing_support::writeFile(path, std::string(10, 'x'));
    platform::File save =
        platform::File::open(path, platform::OpenKind::ReadWrite, platform::FileMode::Binary);
    ASSERT_TRUE(save);
    EXPECT_TRUE(formats::writeLapTime(save, 4, 0x10041));
    std::uint16_t time = 0;
    EXPECT_TRUE(formats::readLapTime(save, 4, time));
    EXPECT_EQ(time, 0x41);
    EXPECT_FALSE(formats::readLapTime(save, 9, time));  // one byte left
    EXPECT_FALSE(formats::readLapTime(save, -1, time));
    EXPECT_EQ(time, 0x41);
    save.close();
    EXPECT_EQ(testing_support::readFile(path), std::string("xxxx") + 'A' + '\0' + "xxxx");
}

TEST(Times, AreTruncatedAndKeptInsideTheirRange) {
    EXPECT_EQ(formats::truncatedTime(59999.99), 59999u);
    EXPECT_EQ(formats::truncatedTime(-3.0), 0u);
    EXPECT_EQ(formats::truncatedTime(std::nan("")), 0u);
    EXPECT_EQ(formats::truncatedTime(1e12), std::numeric_limits<std::uint32_t>::max());
}

TEST(TimeTexts, AreTruncatedAfterSingleOrDoublePrecisionSteps) {
    struct Case {
        std::string_view text;
        std::uint32_t player;     // single precision seconds and total
        std::uint32_t reference;  // double precision
    };
    const Case cases[] = {
        {" 1:23.456", 83456, 83456},
        {"59.5", 59500, 59500},
        // 20.001 in single precision lies just below 20.001; in double the product is above.
        {" 0:20.001", 20000, 20001},
        {" 0:32.001", 32000, 32000},
        // The seconds are rounded on their own before the total is: 61.072998 x 1000.
        {" 1:01.073", 61072, 61073},
        {" 0:59.999", 59999, 59999},
        {"12:34.567", 754567, 754567},
        {"1:05.5", 65500, 65500},          // one character before the colon
        {":30.25", 30250, 30250},          // none before it
        {"123:10.000", 1390000, 1390000},  // only the two characters before the colon count
        {" 1:23.456 mph 2:00", 83456, 83456},
        {"", 0, 0},
        {"-5.0", 0, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(formats::playerTimeFromText(c.text), c.player) << '"' << c.text << '"';
        EXPECT_EQ(formats::referenceTimeFromText(c.text), c.reference) << '"' << c.text << '"';
    }
}

TEST(QualifyingValues, AreReadAtTheirColumns) {
    std::string simulatorLine;
    testing_support::putAt(simulatorLine, 5, "Ann Player");
    testing_support::putAt(simulatorLine, 49, "201.5");
    EXPECT_EQ(formats::simulatorSpeed(simulatorLine), 201.5f);
    std::string timeLine;
    testing_support::putAt(timeLine, 5, "Ann Player");
    testing_support::putAt(timeLine, 47, " 1:23.456");
    EXPECT_EQ(formats::simulatorTime(timeLine), 83456u);
    EXPECT_EQ(formats::simulatorSpeed("too short"), 0.0f);
    EXPECT_EQ(formats::simulatorTime("too short"), 0u);

    std::string referenceLine;
    testing_support::putAt(referenceLine, 1, "7");
    testing_support::putAt(referenceLine, 4, "Al Unser");
    testing_support::putAt(referenceLine, 27, "59.5");
    EXPECT_EQ(formats::referencePosition(referenceLine), 7);
    EXPECT_EQ(formats::referenceSpeed(referenceLine), 59.5f);
    EXPECT_EQ(formats::referenceTime(referenceLine), 59500u);

    EXPECT_TRUE(formats::marksTimeMode("Pos Car   Driver      Time\n"));
    EXPECT_FALSE(formats::marksTimeMode("Pos Car   Driver      time\n"));
}

}  // namespace
