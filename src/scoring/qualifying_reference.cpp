#include "scoring/qualifying_reference.h"

#include <string>

#include "formats/fields.h"
#include "platform/files.h"
#include "platform/text.h"
#include "scoring/report_files.h"
#include "scoring/time_value.h"

namespace scoring {
namespace {

constexpr std::size_t playerSpeedPosition = 49;
constexpr std::size_t playerTimePosition = 47;
constexpr std::size_t referencePositionColumn = 1;
constexpr std::size_t referenceValuePosition = 27;
constexpr std::size_t minuteCharacters = 2;

// The text from a position of a line (empty past its end).
std::string_view textFrom(std::string_view line, std::size_t position) {
    return position < line.size() ? line.substr(position) : std::string_view();
}

// The minutes of a time text: the (at most) two characters right before its colon.
double minutesBefore(std::string_view timeText, std::size_t colon) {
    const std::size_t start = colon > minuteCharacters ? colon - minuteCharacters : 0;
    return formats::parseNumber(timeText.substr(start, colon - start));
}

}  // namespace

std::uint32_t playerTimeFromText(std::string_view timeText) {
    const std::size_t colon = timeText.find(':');
    float total = 0.0f;
    if (colon == std::string_view::npos) {
        total = static_cast<float>(formats::parseNumber(timeText));
    } else {
        const float seconds = static_cast<float>(formats::parseNumber(timeText.substr(colon + 1)));
        total = static_cast<float>(minutesBefore(timeText, colon) * 60.0 + seconds);
    }
    // The product of a single-precision total and 1000 is exact in double precision.
    return truncatedTime(static_cast<double>(total) * 1000.0);
}

std::uint32_t referenceTimeFromText(std::string_view timeText) {
    const std::size_t colon = timeText.find(':');
    double total = 0.0;
    if (colon == std::string_view::npos) {
        total = formats::parseNumber(timeText);
    } else {
        total = minutesBefore(timeText, colon) * 60.0 +
                formats::parseNumber(timeText.substr(colon + 1));
    }
    return truncatedTime(total * 1000.0);
}

bool readPlayerQualifying(korvant::Context& ctx) {
    if (ctx.driverCount == 0) {
        return false;
    }
    platform::File file = platform::File::open(ctx.state.qualResultsPath, platform::OpenKind::Read,
                                               platform::FileMode::Text);
    korvant::DriverRecord& player = ctx.drivers[0];
    std::string line;
    while (file.readLine(line, korvant::lineBufferSize)) {
        if (contains(line, "Time")) {
            ctx.state.qualifyingMode = korvant::QualifyingMode::Time;
        }
        if (!contains(line, player.name)) {
            continue;
        }
        if (ctx.state.qualifyingMode == korvant::QualifyingMode::Time) {
            player.qual_time = playerTimeFromText(textFrom(line, playerTimePosition));
        } else {
            player.qual_speed =
                static_cast<float>(formats::parseNumberAt(line, playerSpeedPosition));
        }
        return true;
    }
    return false;
}

void readRealQualifying(korvant::Context& ctx) {
    platform::File file = platform::File::open(ctx.state.qualRefPath, platform::OpenKind::Read,
                                               platform::FileMode::Text);
    std::string line;
    while (file.readLine(line, korvant::lineBufferSize)) {
        for (std::size_t i = 1; i < ctx.driverCount; ++i) {
            korvant::DriverRecord& driver = ctx.drivers[i];
            if (!contains(line, driver.name)) {
                continue;
            }
            driver.realQualPos =
                static_cast<std::int16_t>(platform::parseDecimalAt(line, referencePositionColumn));
            if (ctx.state.qualifyingMode == korvant::QualifyingMode::Time) {
                driver.qual_time = referenceTimeFromText(textFrom(line, referenceValuePosition));
            } else {
                driver.qual_speed =
                    static_cast<float>(formats::parseNumberAt(line, referenceValuePosition));
            }
            break;
        }
    }
}

}  // namespace scoring
