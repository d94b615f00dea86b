// korvant-screenshots SEASON_FOLDER OUTPUT_FOLDER
//
// Runs korvant in SEASON_FOLDER (a season laid out by demo.sh, its next race to be played with
// the stand-in simulator) on the headless presenter, with the keys the README gives for one
// race, and writes the screens of the race's road into OUTPUT_FOLDER: menu.png,
// qualifying.png, race.png and standings.png: 8-bit palette images of the 16 EGA colours,
// compressed, so that they are small enough to keep in the repository.
#include <zlib.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "platform/clock.h"
#include "platform/files.h"
#include "screen/headless.h"
#include "season/korvant.h"

namespace {

// The keys of one race: yes to the car-set question and a key for its closing message, "1",
// the start box, "q" Enter, the success box, the grid view, yes to the race, the start box,
// "r" Enter, the success box, the race view, yes to the scoring, the standings view and the
// closing notice.
constexpr std::string_view raceKeys = "y 1 q\r  y r\r  y  ";

// The key (counted from 0) at which each screen is shown.
const std::map<std::size_t, std::string> shotAtKey = {
    {2, "menu.png"}, {7, "qualifying.png"}, {13, "race.png"}, {15, "standings.png"}};

void putBigEndian32(std::string& out, std::uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8) {
        out += static_cast<char>((value >> shift) & 0xFF);
    }
}

void putChunk(std::string& png, std::string_view type, const std::string& data) {
    putBigEndian32(png, static_cast<std::uint32_t>(data.size()));
    std::string body(type);
    body += data;
    png += body;
    const auto* bytes = reinterpret_cast<const Bytef*>(body.data());
    putBigEndian32(png,
                   static_cast<std::uint32_t>(crc32(0, bytes, static_cast<uInt>(body.size()))));
}

// The screen as a PNG of palette indices; empty when it cannot be compressed.
std::string paletteImage(const screen::Pixels& pixels) {
    std::string raw;
    for (int y = 0; y < screen::screenHeight; ++y) {
        raw += '\0';  // no filter
        const auto row = pixels.begin() + static_cast<std::ptrdiff_t>(y) * screen::screenWidth;
        raw.append(row, row + screen::screenWidth);
    }
    uLongf size = compressBound(static_cast<uLong>(raw.size()));
    std::string packed(size, '\0');
    if (compress2(reinterpret_cast<Bytef*>(packed.data()), &size,
                  reinterpret_cast<const Bytef*>(raw.data()), static_cast<uLong>(raw.size()),
                  Z_BEST_COMPRESSION) != Z_OK) {
        return {};
    }
    packed.resize(size);

    std::string header;
    putBigEndian32(header, screen::screenWidth);
    putBigEndian32(header, screen::screenHeight);
    header += std::string("\x08\x03\x00\x00\x00", 5);  // 8-bit palette, deflate, no interlace
    std::string palette;
    for (std::uint32_t rgb : screen::egaPalette) {
        palette += static_cast<char>((rgb >> 16) & 0xFF);
        palette += static_cast<char>((rgb >> 8) & 0xFF);
        palette += static_cast<char>(rgb & 0xFF);
    }
    std::string png = "\x89PNG\r\n\x1a\n";
    putChunk(png, "IHDR", header);
    putChunk(png, "PLTE", palette);
    putChunk(png, "IDAT", packed);
    putChunk(png, "IEND", "");
    return png;
}

bool writeImage(const screen::Pixels& pixels, const std::string& path) {
    const std::string png = paletteImage(pixels);
    platform::File file =
        platform::File::open(path, platform::OpenKind::Write, platform::FileMode::Binary);
    return !png.empty() && file && file.write(png);
}

class ShootingPresenter : public screen::HeadlessPresenter {
public:
    explicit ShootingPresenter(std::filesystem::path folder) : folder_(std::move(folder)) {}

    int waitKey(const screen::Pixels& pixels) override {
        const auto shot = shotAtKey.find(keys_++);
        if (shot != shotAtKey.end()) {
            const std::string path = (folder_ / shot->second).string();
            if (writeImage(pixels, path)) {
                written.push_back(path);
            } else {
                std::fprintf(stderr, "korvant-screenshots: cannot write %s\n", path.c_str());
            }
        }
        return HeadlessPresenter::waitKey(pixels);
    }

    std::vector<std::string> written;

private:
    std::filesystem::path folder_;
    std::size_t keys_ = 0;
};

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: korvant-screenshots SEASON_FOLDER OUTPUT_FOLDER\n");
        return 2;
    }
    const std::filesystem::path output = std::filesystem::absolute(argv[2]);
    std::error_code error;
    std::filesystem::create_directories(output, error);
    std::filesystem::current_path(argv[1], error);
    if (error) {
        std::fprintf(stderr, "korvant-screenshots: cannot enter %s\n", argv[1]);
        return 1;
    }
    ShootingPresenter presenter(output);
    presenter.pushKeys(raceKeys);
    platform::SystemClock clock;
    int status = 1;
    try {
        status = korvant::runKorvant(presenter, clock);
    } catch (const screen::KeyScriptExhausted&) {
        std::fprintf(stderr, "korvant-screenshots: korvant asked for more keys than one race\n");
    }
    for (const std::string& path : presenter.written) {
        std::printf("wrote %s\n", path.c_str());
    }
    return status == 0 && presenter.written.size() == shotAtKey.size() ? 0 : 1;
}
