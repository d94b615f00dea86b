#include "field.h"

#include <algorithm>
#include <string_view>

#include "formats/fields.h"
#include "formats/simulator_setup.h"
#include "platform/files.h"
#include "platform/text.h"
#include "records/race_files.h"
#include "records/season.h"

namespace standin {
namespace {

// With ratings from 0 to 999 and the strength limit, base laps stay between 35000 and 54990 ms,
// which fits the unsigned 16-bit times of racesave.bin.
constexpr int fastestLap = 40000;
constexpr int msPerRatingPoint = 10;
constexpr int msPerStrengthPoint = 40;
constexpr int strengthEffectLimit = 5000;
constexpr double lapMiles = 2.5;

int meanRating(std::string_view line) {
    int sum = 0;
    for (std::size_t position : formats::roster::ratingPositions) {
        const std::string_view field =
            formats::fieldAt(line, position, formats::roster::ratingWidth);
        // Clamping each rating keeps the mean in range too. The division rounds down: seven
        // ratings of 999 and one of 0 give 874.
        sum += std::clamp(static_cast<int>(platform::parseDecimal(field)), 0,
                          formats::roster::ratingMax);
    }
    return sum / static_cast<int>(formats::roster::ratingPositions.size());
}

}  // namespace

int Random::next() {
    // Unsigned arithmetic wraps at 2^32, which the recurrence relies on. The upper bits are
    // returned because the low ones repeat after short cycles. Seed 1 gives 16838 first.
    next_ = next_ * 1103515245u + 12345u;
    return static_cast<int>((next_ / 65536u) % 32768u);
}

std::optional<std::vector<std::uint8_t>> readOptionsBlock() {
    platform::File file = platform::File::open(formats::optionsFileName, platform::OpenKind::Read,
                                               platform::FileMode::Binary);
    if (!file) {
        return std::nullopt;
    }
    std::vector<std::uint8_t> block(formats::optionsBlockSize);
    // Cut to the bytes really read, so a short file differs from one that cannot be opened.
    block.resize(file.read(block.data(), block.size()));
    return block;
}

std::vector<Driver> loadField(int carCount) {
    std::vector<Driver> field;
    const std::string rosterPath =
        std::string(korvant::carSetSubfolder) + formats::roster::fileName;
    platform::File file =
        platform::File::open(rosterPath, platform::OpenKind::Read, platform::FileMode::Text);
    formats::skipLines(file, formats::roster::headerLines, korvant::lineBufferSize);
    std::string line;
    while (file.readLine(line, korvant::lineBufferSize)) {
        field.push_back({formats::roster::driverName(line), formats::roster::carNumber(line),
                         meanRating(line)});
        // Tested after adding, so a count of 1 leaves just the player; 0 or less reads the whole
        // roster.
        if (carCount >= 1 && static_cast<int>(field.size()) >= carCount) {
            break;
        }
    }
    return field;
}

int baseLapTime(const Driver& driver, bool computerDriver, int strength) {
    int time = fastestLap + (formats::roster::ratingMax - driver.rating) * msPerRatingPoint;
    if (computerDriver) {
        // Strength 100 is neutral: 120 takes 800 ms off, 80 adds 800. Beyond 125 points either way
        // the effect stays at 5000 ms.
        const long effect = (static_cast<long>(strength) - 100) * msPerStrengthPoint;
        time -=
            static_cast<int>(std::clamp<long>(effect, -strengthEffectLimit, strengthEffectLimit));
    }
    return time;
}

double lapSpeed(int lapTimeMs) {
    // A lap of 40000 ms gives 225 mph. The time must not be 0.
    return lapMiles * 3600.0 * 1000.0 / lapTimeMs;
}

}  // namespace standin
