/*
 * Plays a qualifying session or a race with seeded random numbers and writes the results into the
 * track folder. Qualifying draws one lap time per car and saves the times as a text table and as
 * racesave.bin. A race reads its grid back from that file, runs the laps one at a time and writes
 * the finishing order. Times and saved records are in roster order, so both sessions need the
 * field in the same order; entry 0 is the player and the others are computer drivers.
 */
#include "sessions.h"

#include <algorithm>
#include <cstdio>
#include <numeric>

#include "formats/fields.h"
#include "formats/qualifying_files.h"
#include "formats/result_files.h"
#include "platform/files.h"
#include "records/race_files.h"

namespace standin {
namespace {

constexpr int qualifyingJitter = 600;  // ms a qualifying lap may lose
constexpr int raceLapJitter = 800;
constexpr int gridGap = 300;         // ms behind per starting place
constexpr int retirementOdds = 400;  // one chance in this many per car and lap
// The player's form on race day, in ms a lap against his rating's pace: one of eleven steps
// from formBest to formBest + 10 * formStep, chosen by the race's seed, so that some races he
// runs at the front and some at the back.
constexpr int formBest = -800;
// With eleven steps the form runs from -800 to +200 ms a lap. Less is faster: a draw of 3 gives
// -500, a draw of 8 gives the rating's own pace.
constexpr int formStep = 100;
constexpr int formSteps = 11;

// Uses a generator of its own, so drawing the form takes no number from the stream that decides
// laps and retirements.
int playerForm(std::uint32_t seed) {
    Random random(seed ^ 0x0F0Fu);
    return formBest + formStep * random.below(formSteps);
}

// The path is relative, so the current folder must be the simulator's.
std::string trackFolder(const SessionRequest& request) {
    return "tracks\\" + request.track + "\\";
}

// Puts text into a line at a column, widening the line with spaces as needed.
void place(std::string& line, std::size_t column, std::string_view text) {
    // The widening has to come first, since replace throws when the column lies beyond the end of
    // the line. Text already in those columns is overwritten, not pushed to the right.
    if (line.size() < column + text.size()) {
        line.resize(column + text.size(), ' ');
    }
    line.replace(column, text.size(), text);
}

std::string formatted(const char* format, double value) {
    char text[32];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

std::string number(int value, int width) {
    char text[16];
    std::snprintf(text, sizeof text, "%*d", width, value);
    return text;
}

// Minutes, then seconds padded to two digits and three decimals: 65432 ms is 1 minute and 5432 ms,
// giving " 1:05.432".
std::string timeText(int ms) {
    char text[32];
    std::snprintf(text, sizeof text, "%2d:%06.3f", ms / 60000, (ms % 60000) / 1000.0);
    return text;
}

// Puts one line in the report whether the write works or not. A file that did not open is not
// written to.
bool writeText(const std::string& path, const std::string& content, SessionReport& report) {
    platform::File file =
        platform::File::open(path, platform::OpenKind::Write, platform::FileMode::Text);
    const bool written = file && file.write(content);
    report.lines.push_back((written ? "wrote: " : "cannot write: ") + path);
    return written;
}

// Qualifying lap times of the field, in roster order.
std::vector<int> qualifyingTimes(const std::vector<Driver>& field, int strength, Random& random) {
    std::vector<int> times;
    for (std::size_t i = 0; i < field.size(); ++i) {
        // Takes one draw per car in roster order. Adding, dropping or reordering draws changes the
        // times that a given seed produces.
        times.push_back(baseLapTime(field[i], i > 0, strength) + random.below(qualifyingJitter));
    }
    return times;
}

// Indices of the field ordered by time, the earlier roster place first among equal times.
std::vector<std::size_t> orderByTime(const std::vector<int>& times) {
    std::vector<std::size_t> order(times.size());
    std::iota(order.begin(), order.end(), 0);
    // Sorts indices and leaves the times alone, so a result can still be matched to its driver:
    // times 70500, 70100, 70500 give the order 1, 0, 2.
    std::stable_sort(order.begin(), order.end(),
                     [&](std::size_t a, std::size_t b) { return times[a] < times[b]; });
    return order;
}

std::string qualifyingFile(const SessionRequest& request, const std::vector<Driver>& field,
                           const std::vector<int>& times) {
    std::string text = "Indycar 2 qualifying results\n";
    text += "Race " + request.raceTag + "  track " + request.track + "\n\n";
    // This choice of heading must agree with the choice of time or speed made for each line below.
    text += request.timeMode ? "Pos Car   Driver                                  Time\n"
                             : "Pos Car   Driver                                 Speed\n";
    const std::vector<std::size_t> order = orderByTime(times);
    for (std::size_t place_ = 0; place_ < order.size(); ++place_) {
        const std::size_t i = order[place_];
        std::string line;
        place(line, 0, number(static_cast<int>(place_) + 1, 2));
        place(line, 4, "#" + std::to_string(field[i].carNumber));
        place(line, 10, field[i].name);
        // The figure is placed after the name, so it stands whole in its column even if a long
        // name reaches that far.
        if (request.timeMode) {
            place(line, formats::simulatorTimeColumn, timeText(times[i]));
        } else {
            place(line, formats::simulatorSpeedColumn, formatted("%7.3f", lapSpeed(times[i])));
        }
        text += line + "\n";
    }
    return text;
}

// Keeps the low 16 bits of the value. The caller must see to it that two bytes are there from the
// offset on.
void putUint16(std::vector<std::uint8_t>& bytes, std::size_t offset, unsigned value) {
    formats::putLittleEndian(bytes.data() + offset, value & 0xFFFFu, 2);
}

std::size_t recordOffset(std::size_t rosterPlace) {
    return static_cast<std::size_t>(formats::racesaveOffset(rosterPlace));
}

// Builds the saved game in memory: a signature at the start, then one record per car in roster
// order, not in order of time. gridTimes relies on this, as it matches records to cars by their
// index alone.
std::vector<std::uint8_t> racesaveBytes(const std::vector<Driver>& field,
                                        const std::vector<int>& times) {
    static constexpr char signature[] = "STANDIN racesave";
    // The offset of the record after the last one is the size of the whole file. Filling with
    // zeros first also gives the names their terminators.
    std::vector<std::uint8_t> bytes(recordOffset(field.size()), 0);
    // Copies the 16 characters without the terminating zero.
    std::copy(signature, signature + sizeof signature - 1, bytes.begin());
    for (std::size_t i = 0; i < field.size(); ++i) {
        const std::size_t record = recordOffset(i);
        formats::putLapTime(bytes.data() + record, static_cast<std::uint32_t>(times[i]));
        putUint16(bytes, record + 2, static_cast<unsigned>(field[i].carNumber));
        const std::string& name = field[i].name;
        // Names start at byte 4 of the record, so room for size minus 5 leaves the last byte zero.
        // Longer names are cut.
        const std::size_t nameRoom = static_cast<std::size_t>(formats::racesaveRecordSize) - 5;
        std::copy_n(name.begin(), std::min(name.size(), nameRoom),
                    bytes.begin() + static_cast<std::ptrdiff_t>(record + 4));
    }
    return bytes;
}

void writeRacesave(const std::string& path, const std::vector<std::uint8_t>& bytes,
                   SessionReport& report) {
    // Binary mode matters here: a time or car number may contain a byte equal to a line feed,
    // which text mode can alter.
    platform::File file =
        platform::File::open(path, platform::OpenKind::Write, platform::FileMode::Binary);
    const bool written = file && file.write(bytes.data(), bytes.size());
    report.lines.push_back((written ? "wrote: " : "cannot write: ") + path);
}

// The grid times of the saved game; a car without a time starts behind the others.
std::vector<int> gridTimes(const std::string& path, std::size_t cars, SessionReport& report) {
    // 0xFFFF is the highest value a 16-bit time can have, so it sorts last. Without a file all
    // cars keep it, and the stable sort then leaves the grid in roster order.
    std::vector<int> times(cars, 0xFFFF);
    platform::File file =
        platform::File::open(path, platform::OpenKind::Read, platform::FileMode::Binary);
    report.lines.push_back((file ? "grid from: " : "no grid: ") + path);
    for (std::size_t i = 0; file && i < cars; ++i) {
        std::uint16_t time = 0;
        // A file that ends early still counts: times read so far are kept, and the remaining cars
        // keep the value that puts them at the back.
        if (!formats::readLapTime(file, formats::racesaveOffset(i), time)) {
            break;
        }
        times[i] = time;
    }
    return times;
}

// One car's state during the race. The driver is an index into the field. A car that drops out
// keeps its laps and total, which decide its place in the results.
struct RaceCar {
    std::size_t driver = 0;
    int start = 0;   // starting position, from 1
    long total = 0;  // ms raced
    int laps = 0;
    int led = 0;
    bool running = true;
};

std::vector<RaceCar> startingGrid(const std::vector<int>& times) {
    std::vector<RaceCar> cars;
    const std::vector<std::size_t> order = orderByTime(times);
    for (std::size_t place_ = 0; place_ < order.size(); ++place_) {
        RaceCar car;
        car.driver = order[place_];
        car.start = static_cast<int>(place_) + 1;
        // The grid gap is charged as time already raced: third place starts with 2 * 300 = 600 ms.
        car.total = static_cast<long>(place_) * gridGap;
        cars.push_back(car);
    }
    return cars;
}

// Runs one lap for the cars still going and credits the lap to a leader. A running car draws once
// for retirement and, if it goes on, once for its lap time; cars already out draw nothing.
void raceOneLap(std::vector<RaceCar>& cars, const std::vector<Driver>& field, int strength,
                int form, Random& random) {
    RaceCar* leader = nullptr;
    for (RaceCar& car : cars) {
        if (!car.running) {
            continue;
        }
        // Decided before the lap is added, so the lap on which a car drops out does not count. At
        // one chance in 400, about 93 of 100 cars last 30 laps.
        if (random.below(retirementOdds) == 0) {
            car.running = false;
            continue;
        }
        const bool computerDriver = car.driver > 0;
        // The form applies to the player alone; a negative form shortens his lap.
        car.total += baseLapTime(field[car.driver], computerDriver, strength) +
                     random.below(raceLapJitter) + (computerDriver ? 0 : form);
        ++car.laps;
        // Compares total time, not the time of this lap, among cars that completed it. On equal
        // totals the car further up the grid leads.
        if (leader == nullptr || car.total < leader->total) {
            leader = &car;
        }
    }
    // There is no leader once all cars are out, and the lap is then credited to nobody.
    if (leader != nullptr) {
        ++leader->led;
    }
}

// Takes the cars by value because it sorts them; the caller's list stays in grid order.
std::string raceFile(const SessionRequest& request, const std::vector<Driver>& field,
                     std::vector<RaceCar> cars) {
    std::stable_sort(cars.begin(), cars.end(), [](const RaceCar& a, const RaceCar& b) {
        // Laps come first, as a car out early has a small total: 30 laps beat 12 whatever the
        // times. Since retired cars have fewer laps than those still running at the end, they
        // finish behind them.
        return a.laps != b.laps ? a.laps > b.laps : a.total < b.total;
    });
    std::string text = "Indycar 2 race results\n";
    text += "Race " + request.raceTag + "  track " + request.track + "  " +
            std::to_string(raceLaps) + " laps\n\n";
    text += "Pos  # Car St         Driver                            Laps  Led  Status\n";
    for (std::size_t k = 0; k < cars.size(); ++k) {
        const RaceCar& car = cars[k];
        formats::ResultLine fields;
        fields.finishPos = static_cast<std::int16_t>(k + 1);
        fields.carNumber = static_cast<std::int16_t>(field[car.driver].carNumber);
        fields.startPos = static_cast<std::int16_t>(car.start);
        fields.name = field[car.driver].name;
        fields.lapsCompleted = static_cast<std::int16_t>(car.laps);
        fields.lapsLed = static_cast<std::int16_t>(car.led);
        std::string line = formats::resultLineText(fields);
        place(line, formats::resultLineTailColumn, car.running ? "Running" : "Out");
        text += line + "\n";
    }
    return text;
}

}  // namespace

// The times are drawn once and used for both files, so the table and the saved game agree. If the
// first file cannot be written, the second is still tried.
SessionReport runQualifying(const SessionRequest& request, const std::vector<Driver>& field,
                            int strength) {
    SessionReport report;
    Random random(request.seed);
    const std::vector<int> times = qualifyingTimes(field, strength, random);
    const std::string folder = trackFolder(request);
    if (request.writeStn) {
        writeText(folder + korvant::simulatorQualifyingName(request.raceTag),
                  qualifyingFile(request, field, times), report);
    }
    // Without this file the next race at the track starts from whatever racesave.bin is already
    // there, or in roster order if there is none.
    if (request.writeBin) {
        writeRacesave(folder + "racesave.bin", racesaveBytes(field, times), report);
    }
    return report;
}

SessionReport runRace(const SessionRequest& request, const std::vector<Driver>& field,
                      int strength) {
    SessionReport report;
    // The changed seed gives the race a different random sequence from qualifying when both are
    // run with the same seed.
    Random random(request.seed ^ 0x5A5Au);
    const std::string folder = trackFolder(request);
    std::vector<RaceCar> cars =
        startingGrid(gridTimes(folder + "racesave.bin", field.size(), report));
    // Drawn once before the first lap, so the player's form holds for the whole race.
    const int form = playerForm(request.seed);
    for (int lap = 0; lap < raceLaps; ++lap) {
        raceOneLap(cars, field, strength, form, random);
    }
    if (request.writeStn) {
        writeText(folder + korvant::raceReportName(request.raceTag), raceFile(request, field, cars),
                  report);
    }
    return report;
}

}  // namespace standin
