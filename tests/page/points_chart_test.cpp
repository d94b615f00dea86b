// Where the chart puts its labels: never on top of each other, in the order of their lines'
// ends, inside the chart, and each nearer its own line's end than any other labelled end.
#include <gtest/gtest.h>

#include <cmath>

#include "page/points_chart.h"

namespace page_test {
namespace {

struct LabelCase {
    const char* name;
    std::vector<double> ends;
    // Ends a point or two apart leave no room for three labels each nearest its own end:
    // there the labels keep their order and their leaders say which end is theirs.
    bool roomForNearest = true;
};

TEST(ChartLabelsTest, LabelsKeepClearOfEachOtherAndNearTheirOwnEnds) {
    constexpr double lowest = 10, highest = 366;
    const std::vector<LabelCase> cases = {
        {"far apart stay put", {50, 120, 300}},
        {"two ends one apart", {200, 201}},
        {"the issue's 41 beside 42", {180, 178.5, 60, 62, 300}},
        {"all on one point", {150, 150, 150, 150, 150, 150}},
        {"crowd at the bottom edge", {366, 365, 364, 360, 120}, false},
        {"pair at the bottom edge", {366, 360, 120}},
        {"crowd at the top edge", {10, 11, 12, 300}, false},
        {"a crowd and a neighbour", {100, 101, 102, 103, 125, 200}, false},
        {"three a point apart", {100, 101, 102}, false},
        {"four spread", {100, 130, 160, 175}},
        {"unsorted with ties", {90, 30, 90, 31, 89}},
    };
    for (const LabelCase& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<double> placed = page::placeLabels(c.ends, lowest, highest);
        ASSERT_EQ(placed.size(), c.ends.size());
        for (std::size_t i = 0; i < placed.size(); ++i) {
            EXPECT_GE(placed[i], lowest);
            EXPECT_LE(placed[i], highest);
            const double own = std::abs(placed[i] - c.ends[i]);
            for (std::size_t j = 0; j < placed.size(); ++j) {
                if (j == i) {
                    continue;
                }
                EXPECT_GE(std::abs(placed[i] - placed[j]), page::labelSpacing - 1e-9)
                    << i << " and " << j;
                if (c.roomForNearest) {
                    EXPECT_LE(own, std::abs(placed[i] - c.ends[j]) + 1e-9)
                        << "label " << i << " is nearer the end of line " << j;
                }
                if (c.ends[i] < c.ends[j]) {
                    EXPECT_LT(placed[i], placed[j]) << "order of " << i << " and " << j;
                }
            }
        }
    }
}

TEST(ChartLabelsTest, ALabelWithRoomIsAtItsEndAndAMovedOneGetsALeader) {
    const std::vector<double> placed = page::placeLabels({50, 120, 300}, 10, 366);
    EXPECT_EQ(placed, (std::vector<double>{50, 120, 300}));
    // Drivers at 52 and 51 points: the lines end a point apart, so their labels move apart
    // and each is joined to its end.
    const std::vector<page::PointsSeries> series = {{"Bo Rivers", {20, 51}},
                                                    {"Ann Player", {30, 52}}};
    const std::vector<page::CalendarRace> races = {{1, "Miami GP", "miami"},
                                                   {2, "Phoenix 200", "phoenix"}};
    const std::string svg = page::pointsChartSvg(races, series, "Ann Player");
    std::size_t leaders = 0;
    for (std::size_t at = 0; (at = svg.find("class=\"leader\"", at)) != std::string::npos; ++at) {
        ++leaders;
    }
    EXPECT_EQ(leaders, 2u);
    // Each label in its line's colour: the player's and the first leader's.
    EXPECT_NE(svg.find("fill=\"#009e73\" data-end"), std::string::npos);
    EXPECT_NE(svg.find("fill=\"#d55e00\" data-end"), std::string::npos);
    // The hover of Bo's second point.
    EXPECT_NE(svg.find("<title>Bo Rivers, race 2 (phoenix): 51 points, 31 in this race</title>"),
              std::string::npos);
}

}  // namespace
}  // namespace page_test
