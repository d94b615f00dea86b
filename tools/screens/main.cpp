// korvant-screens: draws every screen of the scene list with korvant itself (in-process, on
// the headless presenter, over the demo season) and writes them as PNGs.
//
//   korvant-screens <output folder>                        write the pictures
//   korvant-screens <output folder> <committed folder>     write them and compare each, pixel
//                                                          by pixel, with the committed one
//
// The comparison fails (status 1) when a picture differs from its committed copy or when one is
// missing there.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "png_read.h"
#include "scenes.h"
#include "screen/headless.h"
#include "testkit/scratch_folder.h"

namespace {

namespace fs = std::filesystem;

// Writes every scene; false when one could not be drawn or written.
bool writeScenes(const fs::path& demo, const fs::path& output) {
    fs::create_directories(output);
    testing_support::ScratchFolder work("screens");
    bool allWritten = true;
    for (const screenshots::Scene& scene : screenshots::scenes()) {
        const std::optional<screen::Pixels> pixels = screenshots::drawScene(scene, demo, work);
        const fs::path file = output / (scene.name + ".png");
        if (!pixels) {
            std::fprintf(stderr, "%s: korvant ended before the screen was reached\n",
                         scene.name.c_str());
            allWritten = false;
        } else if (!screen::writePng(*pixels, screen::screenWidth, screen::screenHeight,
                                     file.string(), &screenshots::deflateBest)) {
            std::fprintf(stderr, "%s: cannot be written\n", file.string().c_str());
            allWritten = false;
        }
    }
    return allWritten;
}

// The number of differing pixels, or -1 when the pictures cannot be compared.
long long differingPixels(const fs::path& drawn, const fs::path& committed) {
    std::string error;
    const auto fresh = screenshots::readRgbPng(drawn.string(), error);
    if (!fresh) {
        std::fprintf(stderr, "%s %s\n", drawn.string().c_str(), error.c_str());
        return -1;
    }
    const auto kept = screenshots::readRgbPng(committed.string(), error);
    if (!kept) {
        std::fprintf(stderr, "%s %s\n", committed.string().c_str(), error.c_str());
        return -1;
    }
    if (fresh->width != kept->width || fresh->height != kept->height) {
        std::fprintf(stderr, "%s is %d x %d, the program draws %d x %d\n",
                     committed.string().c_str(), kept->width, kept->height, fresh->width,
                     fresh->height);
        return -1;
    }
    long long count = 0;
    for (std::size_t i = 0; i < fresh->rgb.size(); i += 3) {
        if (fresh->rgb[i] != kept->rgb[i] || fresh->rgb[i + 1] != kept->rgb[i + 1] ||
            fresh->rgb[i + 2] != kept->rgb[i + 2]) {
            ++count;
        }
    }
    return count;
}

// True when every scene has a committed picture and each matches what the program draws now.
bool compareWithCommitted(const fs::path& output, const fs::path& committed) {
    bool same = true;
    for (const screenshots::Scene& scene : screenshots::scenes()) {
        const std::string name = scene.name + ".png";
        if (!fs::exists(committed / name)) {
            std::fprintf(stderr, "%s: no committed picture in %s\n", name.c_str(),
                         committed.string().c_str());
            same = false;
            continue;
        }
        const long long differing = differingPixels(output / name, committed / name);
        if (differing != 0) {
            if (differing > 0) {
                std::fprintf(stderr, "%s: %lld pixels differ from the committed picture\n",
                             name.c_str(), differing);
            }
            same = false;
        }
    }
    return same;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2 && argc != 3) {
        std::fprintf(stderr, "usage: korvant-screens <output folder> [<committed folder>]\n");
        return 2;
    }
#ifndef _WIN32
    // The car-set batch file runs through korvant's own interpreter, as on a host without one
    // (Windows never gives it to COMSPEC).
    ::unsetenv("COMSPEC");
#endif
    try {
        const fs::path output = fs::absolute(argv[1]);
        if (!writeScenes(KORVANT_DEMO_DIR, output)) {
            return 1;
        }
        if (argc == 3 && !compareWithCommitted(output, fs::absolute(argv[2]))) {
            std::fprintf(stderr,
                         "The screens changed: look at the new pictures in %s and, when the "
                         "change is meant, copy them to %s\n",
                         output.string().c_str(), argv[2]);
            return 1;
        }
    } catch (const fs::filesystem_error& error) {
        std::fprintf(stderr, "korvant-screens: %s\n", error.what());
        return 1;
    }
    return 0;
}
