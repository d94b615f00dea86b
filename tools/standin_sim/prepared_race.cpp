#include "prepared_race.h"

#include <cctype>
#include <cstdio>
#include <string>
#include <string_view>

#include "platform/file_times.h"
#include "platform/files.h"
#include "platform/text.h"
#include "records/race_files.h"
#include "records/season.h"

namespace standin {
namespace {

constexpr std::size_t batchReadLimit = 4096;
constexpr std::size_t trackNameLimit = 8;

std::string batchPath(const std::string& tag) {
    return std::string(korvant::carSetSubfolder) + "go" + tag + ".bat";
}

// The race whose goNN.bat in the car-set folder was written last; of batch files written at
// the same moment, the highest race number. The batch files of earlier races (of this season
// or of the last one) stay in the car set, so the highest number alone is not the race that
// korvant prepared. Empty when there is no batch file.
std::string preparedRaceTag() {
    std::string newestTag;
    std::int64_t newestNs = 0;
    for (int race = korvant::maxRaces; race >= 1; --race) {
        const std::string tag = korvant::twoDigits(race);
        const platform::FileStampAnswer answer = platform::fileStamp(batchPath(tag));
        if (answer.kind != platform::FileStampAnswer::Kind::Found) {
            continue;
        }
        if (newestTag.empty() || answer.stamp.modifiedNs > newestNs) {
            newestTag = tag;
            newestNs = answer.stamp.modifiedNs;
        }
    }
    return newestTag;
}

std::string readText(const std::string& path) {
    platform::File file =
        platform::File::open(path, platform::OpenKind::Read, platform::FileMode::Text);
    std::string text(batchReadLimit, '\0');
    text.resize(file.read(text.data(), text.size()));
    return text;
}

bool isTrackNameCharacter(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-';
}

// Whether the game folder has the track; a track file that cannot be examined is told on
// standard error and counts as none.
bool isTrack(const std::string& word) {
    const std::string path = "tracks\\" + word + "\\" + word + ".dat";
    const platform::FileAnswer answer = platform::fileExists(path);
    if (answer.unknown()) {
        std::fprintf(stderr, "standin-sim: %s: %s\n", path.c_str(), answer.reason().c_str());
    }
    return answer.yes();
}

// The first word of the text (letters, digits, "_" and "-") that names a track folder.
std::string firstTrackNamed(const std::string& text) {
    std::size_t start = 0;
    while (start < text.size()) {
        while (start < text.size() && !isTrackNameCharacter(text[start])) {
            ++start;
        }
        std::size_t end = start;
        while (end < text.size() && isTrackNameCharacter(text[end])) {
            ++end;
        }
        std::string word = platform::lowerCase(std::string_view(text).substr(start, end - start));
        if (!word.empty() && word.size() <= trackNameLimit && isTrack(word)) {
            return word;
        }
        start = end;
    }
    return {};
}

}  // namespace

SessionDefaults preparedRace(std::uint32_t seed) {
    SessionDefaults defaults;
    defaults.seed = seed;
    defaults.raceTag = preparedRaceTag();
    if (!defaults.raceTag.empty()) {
        defaults.track = firstTrackNamed(readText(batchPath(defaults.raceTag)));
    }
    return defaults;
}

}  // namespace standin
