// The season page in a real browser: headless Chromium draws it without console errors, the
// chart's box holds the drivers' lines with their labels beside it in the lines' colours, and
// on a phone's 390 pixels the page itself does not scroll sideways.
#include <gtest/gtest.h>
#include <png.h>

#include <sys/wait.h>
#include <cstdio>
#include <cstdlib>
#include <sstream>

#include "page/korvant_page.h"
#include "page/season_fixture.h"
#include "testkit/scratch_folder.h"

namespace page_test {
namespace {

struct Rgb {
    int r, g, b;
};

struct Picture {
    int width = 0;
    int height = 0;
    std::vector<unsigned char> rgb;
    Rgb at(int x, int y) const {
        const std::size_t i = 3 * (static_cast<std::size_t>(y) * width + x);
        return {rgb[i], rgb[i + 1], rgb[i + 2]};
    }
};

bool readPng(const std::filesystem::path& file, Picture& picture) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, file.c_str())) {
        return false;
    }
    image.format = PNG_FORMAT_RGB;
    picture.width = static_cast<int>(image.width);
    picture.height = static_cast<int>(image.height);
    picture.rgb.resize(PNG_IMAGE_SIZE(image));
    return png_image_finish_read(&image, nullptr, picture.rgb.data(), 0, nullptr) != 0;
}

bool near(Rgb a, Rgb b, int tolerance) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance &&
           std::abs(a.b - b.b) <= tolerance;
}

struct Box {
    int left = 1 << 30, top = 1 << 30, right = -1, bottom = -1;
    int width() const { return right - left + 1; }
    int height() const { return bottom - top + 1; }
};

// The chart's plot area is filled with a colour used nowhere else on the page.
constexpr Rgb plotFill = {0xf4, 0xf1, 0xe4};
constexpr Rgb playerColour = {0x00, 0x9e, 0x73};
constexpr Rgb firstLeaderColour = {0xd5, 0x5e, 0x00};
// The plot area as the chart lays it out: 960 x 440 less the margins.
constexpr int plotWidth = 960 - 56 - 220;
constexpr int plotHeight = 440 - 20 - 64;

Box boxOf(const Picture& picture, Rgb colour) {
    Box box;
    for (int y = 0; y < picture.height; ++y) {
        for (int x = 0; x < picture.width; ++x) {
            if (near(picture.at(x, y), colour, 0)) {
                box.left = std::min(box.left, x);
                box.right = std::max(box.right, x);
                box.top = std::min(box.top, y);
                box.bottom = std::max(box.bottom, y);
            }
        }
    }
    return box;
}

int countIn(const Picture& picture, const Box& box, auto predicate) {
    int count = 0;
    for (int y = box.top; y <= box.bottom; ++y) {
        for (int x = box.left; x <= box.right; ++x) {
            count += predicate(picture.at(x, y)) ? 1 : 0;
        }
    }
    return count;
}

bool haveChromium() {
    return std::system(
               "command -v chromium >/dev/null 2>&1 || "
               "command -v chromium-browser >/dev/null 2>&1") == 0;
}

TEST(SeasonPageBrowserTest, ChromiumDrawsTheChartWithoutConsoleErrors) {
    if (!haveChromium()) {
        if (std::getenv("KORVANT_REQUIRE_BROWSER") != nullptr) {
            FAIL() << "chromium is required here (KORVANT_REQUIRE_BROWSER) but not installed";
        }
        GTEST_SKIP() << "chromium is not installed, so the page is not checked in a browser "
                        "(apt-get install chromium; .ci/run installs it)";
    }
    testing_support::TempFolder temp;
    const SeasonFolder season{temp / "season", "Cy Castro"};
    season.write();
    std::ostringstream out, err;
    ASSERT_EQ(page::runSeasonPage({season.folder.string()}, out, err), 0) << err.str();

    const std::filesystem::path shot = temp / "season.png";
    const std::filesystem::path log = temp / "chromium.log";
    const std::string page = (season.folder / "season.html").string();
    const std::string command = std::string(KORVANT_SOURCE_DIR) + "/tools/page-screenshot.sh '" +
                                page + "' '" + shot.string() + "' 1280 1400 2>'" + log.string() +
                                "'";
    ASSERT_EQ(std::system(command.c_str()), 0) << testing_support::readFile(log);
    const std::filesystem::path phoneShot = temp / "season-390.png";
    const std::string phone = std::string(KORVANT_SOURCE_DIR) + "/tools/page-screenshot.sh '" +
                              page + "' '" + phoneShot.string() + "' 390 1600 2>/dev/null";
    ASSERT_EQ(std::system(phone.c_str()), 0);
    Picture phonePicture;
    ASSERT_TRUE(readPng(phoneShot, phonePicture)) << phoneShot;
    EXPECT_EQ(phonePicture.width, 390);
    // Where the screenshots are wanted for a look, they are kept.
    if (const char* keep = std::getenv("KORVANT_PAGE_SHOTS")) {
        std::filesystem::copy_file(shot, std::filesystem::path(keep) / "season-1280.png",
                                   std::filesystem::copy_options::overwrite_existing);
        std::filesystem::copy_file(phoneShot, std::filesystem::path(keep) / "season-390.png",
                                   std::filesystem::copy_options::overwrite_existing);
    }

    // No message of the page's console (script errors, blocked or failed loads).
    std::istringstream lines(testing_support::readFile(log));
    for (std::string line; std::getline(lines, line);) {
        EXPECT_EQ(line.find("CONSOLE"), std::string::npos) << line;
    }

    Picture picture;
    ASSERT_TRUE(readPng(shot, picture)) << shot;
    const Box box = boxOf(picture, plotFill);
    ASSERT_GE(box.right, 0) << "the chart's plot area is not on the screenshot";
    EXPECT_NEAR(box.width(), plotWidth, 4);
    EXPECT_NEAR(box.height(), plotHeight, 4);
    const int area = box.width() * box.height();
    const int drawn = countIn(picture, box, [](Rgb c) { return !near(c, plotFill, 0); });
    EXPECT_GT(drawn, area / 100) << "hardly anything drawn in the chart's box";
    // The player's line and the first leader's line run across the whole box: thousands of
    // pixels each at 3 pixels wide.
    EXPECT_GT(countIn(picture, box, [](Rgb c) { return near(c, playerColour, 12); }), 1000);
    EXPECT_GT(countIn(picture, box, [](Rgb c) { return near(c, firstLeaderColour, 12); }), 1000);
    // The labels right of the box are drawn in their lines' colours, not in the text's grey.
    const Box labels{box.right + 20, box.top - 12, box.right + 230, box.bottom + 12};
    EXPECT_GT(countIn(picture, labels, [](Rgb c) { return near(c, playerColour, 12); }), 50);
    EXPECT_GT(countIn(picture, labels, [](Rgb c) { return near(c, firstLeaderColour, 12); }), 50);
}

struct LayoutWidths {
    int scroll = -1;
    int client = -1;
};

// The page's layout width and the width it is shown in (the frame less its scroll bar).
LayoutWidths layoutWidths(const std::string& page, int width) {
    const std::string command = std::string(KORVANT_SOURCE_DIR) + "/tools/page-scroll-width.sh '" +
                                page + "' " + std::to_string(width);
    std::string text;
    if (FILE* pipe = popen(command.c_str(), "r")) {
        char buffer[256];
        while (std::fgets(buffer, sizeof buffer, pipe)) {
            text += buffer;
        }
        pclose(pipe);
    }
    LayoutWidths widths;
    std::sscanf(text.c_str(), "scroll %d client %d", &widths.scroll, &widths.client);
    return widths;
}

TEST(SeasonPageBrowserTest, OnAPhoneOnlyTheTablesScrollSideways) {
    if (!haveChromium()) {
        if (std::getenv("KORVANT_REQUIRE_BROWSER") != nullptr) {
            FAIL() << "chromium is required here (KORVANT_REQUIRE_BROWSER) but not installed";
        }
        GTEST_SKIP() << "chromium is not installed";
    }
    testing_support::TempFolder temp;
    const SeasonFolder season{temp / "season", "Cy Castro"};
    season.write();
    std::ostringstream out, err;
    ASSERT_EQ(page::runSeasonPage({season.folder.string()}, out, err), 0) << err.str();
    const std::string page = (season.folder / "season.html").string();
    const LayoutWidths phone = layoutWidths(page, 390);
    EXPECT_GT(phone.client, 360);
    EXPECT_EQ(phone.scroll, phone.client);
    // The probe does see a page wider than its frame: the same page with a wide block.
    std::string html = readPage(season.folder);
    html.insert(html.find("<body>") + 6, "<div style=\"width:900px\">wide</div>");
    testing_support::writeFile(temp / "wide.html", html);
    const LayoutWidths wide = layoutWidths((temp / "wide.html").string(), 390);
    EXPECT_GT(wide.scroll, wide.client + 400);
}

// The page through an HTML checker: html-tidy ends with status 2 on an error and 1 on a
// warning (a duplicate id, a tag left open or malformed, an attribute that does not belong);
// the page gives neither.
int tidyStatus(const std::filesystem::path& page, const std::filesystem::path& report) {
    const std::string command =
        "tidy -q -e '" + page.string() + "' >'" + report.string() + "' 2>&1";
    const int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(SeasonPageHtmlCheckTest, TidyFindsNoErrorOrWarning) {
    if (std::system("command -v tidy >/dev/null 2>&1") != 0) {
        if (std::getenv("KORVANT_REQUIRE_BROWSER") != nullptr) {
            FAIL() << "tidy is required here (KORVANT_REQUIRE_BROWSER) but not installed";
        }
        GTEST_SKIP() << "tidy is not installed (apt-get install tidy; .ci/run installs it)";
    }
    testing_support::TempFolder temp;
    const SeasonFolder season{temp / "season", "Cy <Fast> & Co"};
    season.write();
    std::ostringstream out, err;
    ASSERT_EQ(page::runSeasonPage({season.folder.string()}, out, err), 0) << err.str();
    const std::filesystem::path report = temp / "tidy.txt";
    EXPECT_EQ(tidyStatus(season.folder / "season.html", report), 0)
        << testing_support::readFile(report);
    // A new season's page, and the index of a folder with an earlier season kept.
    const SeasonFolder fresh{temp / "fresh", "Cy Castro"};
    fresh.write();
    fresh.writeFile("korvant.ini", "\x51\x05x.exe");
    std::filesystem::create_directories(fresh.folder / "seasons");
    std::filesystem::rename(season.folder, fresh.folder / "seasons" / "2025-01-04-2025-03-01");
    ASSERT_EQ(page::runSeasonPage({fresh.folder.string()}, out, err), 0) << err.str();
    for (const char* name : {"season.html", "index.html"}) {
        EXPECT_EQ(tidyStatus(fresh.folder / name, report), 0)
            << name << ": " << testing_support::readFile(report);
    }
    // The checker does find faults: an element it does not know is an error, a duplicate id a
    // warning.
    const std::vector<std::pair<std::string, int>> faults = {
        {"<foo>x</foo>", 2}, {"<p id=\"a\">x</p><p id=\"a\">y</p>", 1}};
    for (const auto& [body, expected] : faults) {
        testing_support::writeFile(temp / "broken.html",
                                   "<!DOCTYPE html><html lang=\"en\"><head><title>x</title>"
                                   "</head><body>" +
                                       body + "</body></html>");
        EXPECT_EQ(tidyStatus(temp / "broken.html", report), expected) << body;
    }
}

}  // namespace
}  // namespace page_test
