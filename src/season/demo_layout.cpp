#include "season/demo_layout.h"

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "formats/league_rules.h"
#include "formats/season_files.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "platform/text.h"
#include "platform/user_folders.h"
#include "records/race_files.h"
#include "season/state_file.h"

namespace korvant {

namespace {

constexpr const char* layoutMarker = "/.laid-out";
constexpr const char* begunMarker = "/.laying-out";  // a lay-out under way, or cut short
constexpr std::size_t longestStoredPath = formats::storedPathLimit;

// The lay-out's steps share the folder names and stop at the first failure.
struct Layout {
    const DemoSources& sources;
    std::string folder;  // absolute
    std::string season;
    std::string sim;
    std::string standIn;  // the stand-in's name in the simulator's folder: the source's own
    std::string error;

    bool fail(std::string what) {
        error = std::move(what);
        return false;
    }
};

void appendLittleEndian(std::string& bytes, std::uint32_t value, int size) {
    for (int i = 0; i < size; ++i) {
        bytes += static_cast<char>((value >> (8 * i)) & 0xFF);
    }
}

// The text of a file with every line ending in LF alone, for a text-mode write to end in CR LF.
std::string plainLines(std::string_view bytes) {
    std::string text;
    text.reserve(bytes.size());
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        if (bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') {
            continue;
        }
        text += bytes[i];
    }
    return text;
}

bool makeFolder(Layout& l, const std::string& path) {
    std::string reason;
    return platform::makeFolders(path, reason) || l.fail(path + ": " + reason);
}

bool writeFile(Layout& l, const std::string& path, std::string_view bytes, platform::FileMode mode,
               platform::NewFile::CommitOptions options = {}) {
    return platform::writeWholeFile(path, bytes, mode, options) ||
           l.fail(path + ": could not be written");
}

std::optional<std::string> readSource(Layout& l, const std::string& path) {
    std::optional<std::string> bytes = platform::readWholeFile(path);
    if (!bytes) {
        l.fail(path + ": could not be read");
    }
    return bytes;
}

// A text file of the demo's data, copied with DOS line ends.
bool copyText(Layout& l, const std::string& from, const std::string& to,
              platform::NewFile::CommitOptions options = {}) {
    const std::optional<std::string> bytes = readSource(l, from);
    return bytes && writeFile(l, to, plainLines(*bytes), platform::FileMode::Text, options);
}

// The names of the calendar's tracks, from every race line.
std::vector<std::string> calendarTracks(std::string_view calendar) {
    std::vector<std::string> tracks;
    std::size_t start = 0;
    for (int number = 1; start < calendar.size(); ++number) {
        std::size_t end = calendar.find('\n', start);
        if (end == std::string_view::npos) {
            end = calendar.size();
        }
        const std::string_view line = calendar.substr(start, end - start);
        start = end + 1;
        if (number <= formats::raceLineOffset) {
            continue;
        }
        const std::string track = formats::decodeRaceLine(line).trackName;
        if (!track.empty()) {
            tracks.push_back(track);
        }
    }
    return tracks;
}

// A car-set archive: the number of entries, one 27-byte entry each (the word 5, the length
// twice, the name in 13 bytes, the data offset), then the members back to back.
std::string carSetArchive(const std::vector<std::pair<std::string, std::string>>& members) {
    std::string header;
    std::string data;
    appendLittleEndian(header, static_cast<std::uint32_t>(members.size()), 2);
    std::uint32_t offset = static_cast<std::uint32_t>(2 + 27 * members.size());
    for (const auto& [name, bytes] : members) {
        const auto length = static_cast<std::uint32_t>(bytes.size());
        appendLittleEndian(header, 5, 2);
        appendLittleEndian(header, length, 4);
        appendLittleEndian(header, length, 4);
        header += name;
        header.append(13 - name.size(), '\0');
        appendLittleEndian(header, offset, 4);
        offset += length;
        data += bytes;
    }
    return header + data;
}

bool layOutSimulator(Layout& l, const std::string& calendar) {
    const std::string carSet = l.sim + "/cars/wvydh78";
    if (!makeFolder(l, carSet)) {
        return false;
    }
    platform::NewFile::CommitOptions readOnly;
    readOnly.readOnly = true;
    readOnly.overReadOnly = true;
    if (!copyText(l, l.sources.dataFolder + "/drivers2.txt", carSet + "/drivers2.txt", readOnly)) {
        return false;
    }
    const std::string archive =
        carSetArchive({{"carset.txt", "wvydh78 demo car set\r\n"},
                       {"paints.txt", "cars 1 to 34, painted for the demo season\r\n"}});
    if (!writeFile(l, carSet + "/wvydh78.dat", archive, platform::FileMode::Binary)) {
        return false;
    }
    const std::string options = "INDYCAR2 OPTIONS" + std::string(240, '\0');
    if (!writeFile(l, l.sim + "/gameopts.cfg", options, platform::FileMode::Binary)) {
        return false;
    }
    for (const std::string& track : calendarTracks(calendar)) {
        const std::string trackFolder = l.sim + "/tracks/" + track;
        const std::string trackData = "TRACK " + track + std::string(120, '\0');
        if (!makeFolder(l, trackFolder) || !writeFile(l, trackFolder + "/" + track + ".dat",
                                                      trackData, platform::FileMode::Binary)) {
            return false;
        }
    }
    return true;
}

// One race folder races/NN/: the real qualifying, the batch file, the roster and mipNN.exe.
bool layOutRace(Layout& l, int race) {
    const std::string tag = twoDigits(static_cast<std::uint8_t>(race));
    const std::string from = l.sources.dataFolder + "/races/" + tag + "/";
    const std::string to = l.season + "/races/" + tag + "/";
    std::string mip = "MIP" + tag;
    appendLittleEndian(mip, static_cast<std::uint32_t>(race), 4);
    mip.append(24, '\0');
    return makeFolder(l, to) && copyText(l, from + tag + "qual.txt", to + tag + "qual.txt") &&
           copyText(l, from + "go" + tag + ".bat", to + "go" + tag + ".bat") &&
           copyText(l, l.sources.dataFolder + "/drivers2.txt", to + "drivers2.txt") &&
           writeFile(l, to + "mip" + tag + ".exe", mip, platform::FileMode::Binary);
}

// korvant.ini of race 1 naming the stand-in: its absolute path in lower case, or the path
// relative to the season folder when that is too long for the file.
bool writeStateFile(Layout& l) {
    std::string path = platform::lowerCase(l.sim + "/" + l.standIn);
    if (path.size() > longestStoredPath) {
        path = "..\\sim\\" + l.standIn;
    }
    return writeFile(l, l.season + "/" + stateFileName, formats::encodeStateFile(1, path),
                     platform::FileMode::Binary);
}

// The commented example of korvant.rul, under a name korvant does not read.
bool copyRulesExample(Layout& l) {
    const std::string example = l.sources.dataFolder + "/" + formats::rulesFileName + ".example";
    return !platform::exists(example) ||
           copyText(l, example, l.season + "/" + formats::rulesFileName + ".example");
}

bool layOutSeason(Layout& l) {
    const std::optional<std::string> calendar =
        readSource(l, l.sources.dataFolder + "/" + calendarFileName);
    if (!calendar || !makeFolder(l, l.season + "/races") ||
        !copyText(l, l.sources.dataFolder + "/" + calendarFileName,
                  l.season + "/" + calendarFileName) ||
        !layOutSimulator(l, *calendar) || !copyRulesExample(l)) {
        return false;
    }
    int races = 0;
    for (int race = 1; race <= 99; ++race) {
        const std::string tag = twoDigits(static_cast<std::uint8_t>(race));
        if (!platform::isFolder(l.sources.dataFolder + "/races/" + tag)) {
            break;
        }
        if (!layOutRace(l, race)) {
            return false;
        }
        ++races;
    }
    if (races == 0) {
        return l.fail(l.sources.dataFolder + "/races/01: the demo's races are missing");
    }
    return writeStateFile(l);
}

// The stand-in in the simulator's folder, replaced when the installed one differs.
bool installStandIn(Layout& l) {
    const std::optional<std::string> program = readSource(l, l.sources.standIn);
    if (!program) {
        return false;
    }
    const std::string target = l.sim + "/" + l.standIn;
    if (platform::readWholeFile(target) == program) {
        return true;
    }
    return writeFile(l, target, *program, platform::FileMode::Binary) &&
           (platform::makeExecutable(target) || l.fail(target + ": could not be made executable"));
}

// Whether a name is there; when that cannot be told the lay-out fails with the name and the
// system's reason, and nothing.
std::optional<bool> isThere(Layout& l, const std::string& path) {
    const platform::FileAnswer answer = platform::fileExists(path);
    if (answer.unknown()) {
        l.fail(path + ": " + answer.reason());
        return std::nullopt;
    }
    return answer.yes();
}

// True when the folder holds a season/ or sim/ that no lay-out of the demo began: those are
// the user's own and are never written over. Nothing when that cannot be told.
std::optional<bool> holdsOtherFiles(Layout& l) {
    const std::optional<bool> begun = isThere(l, l.folder + begunMarker);
    if (!begun || *begun) {
        return begun ? std::optional<bool>(false) : std::nullopt;
    }
    for (const std::string& folder : {l.season, l.sim}) {
        const std::optional<bool> there = isThere(l, folder);
        if (!there || *there) {
            return there;
        }
    }
    return false;
}

// The whole lay-out, between the marker of its beginning and the marker of its end.
bool layOutAnew(Layout& l) {
    const std::optional<bool> others = holdsOtherFiles(l);
    if (!others) {
        return false;
    }
    if (*others) {
        return l.fail(l.folder +
                      " holds a season or sim folder that is not a demo laid out by korvant; "
                      "the demo needs a new or empty folder");
    }
    return writeFile(l, l.folder + begunMarker, "", platform::FileMode::Binary) &&
           layOutSeason(l) && installStandIn(l) &&
           writeFile(l, l.folder + layoutMarker, "", platform::FileMode::Binary) &&
           (platform::removeFile(l.folder + begunMarker) ||
            l.fail(l.folder + begunMarker + ": could not be removed"));
}

}  // namespace

DemoSources installedDemoSources(const std::string& programFolder) {
    return {programFolder + KORVANT_DEMO_DATA_FROM_PROGRAMS,
            programFolder + KORVANT_STANDIN_FROM_PROGRAMS};
}

std::string defaultDemoFolder(const std::string& dataFolder) {
    return dataFolder + "/korvant/demo";
}

std::string demoSeasonFolder(const std::string& folder) {
    return folder + "/season";
}

DemoLayout layOutDemo(const DemoSources& sources, const std::string& folder) {
    Layout l{sources, folder, {}, {}, {}, {}};
    l.standIn = sources.standIn.substr(platform::afterLastBackslash(sources.standIn));
    DemoLayout result;
    if (makeFolder(l, folder)) {
        l.folder = platform::absoluteFolder(folder);
        l.season = demoSeasonFolder(l.folder);
        l.sim = l.folder + "/sim";
        const std::optional<bool> laidOut = isThere(l, l.folder + layoutMarker);
        if (laidOut && *laidOut) {
            result.ok = installStandIn(l);
        } else if (laidOut) {
            result.ok = layOutAnew(l);
            result.laidOutNow = result.ok;
        }
    }
    result.error = l.error;
    return result;
}

}  // namespace korvant
