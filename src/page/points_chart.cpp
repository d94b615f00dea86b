#include "page/points_chart.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <numeric>
#include <optional>

#include "page/html_text.h"

namespace page {
namespace {

constexpr int width = 960;
constexpr int height = 440;
constexpr int left = 56;
constexpr int right = 220;  // room for the labels
constexpr int top = 20;
constexpr int bottom = 64;
constexpr int plotWidth = width - left - right;
constexpr int plotHeight = height - top - bottom;
constexpr double labelGap = 30;           // from a line's end to its label
constexpr std::size_t uprightLabels = 9;  // axis positions whose names fit side by side
constexpr int sparkWidth = 160;
constexpr int sparkHeight = 40;
constexpr int sparkMargin = 4;

// The plot area's fill: a colour found nowhere else on the page, so that the chart's box can
// be found in a picture of the page.
constexpr const char* plotFill = "#f4f1e4";
constexpr const char* otherDriverColour = "#bdbdbd";
// Okabe and Ito's colours, which readers with any common colour-vision deficiency still tell
// apart: the player bluish green, the leaders vermilion, blue, orange, reddish purple, sky blue.
constexpr const char* playerColour = "#009e73";
constexpr std::array<const char*, labelledLeaders> leaderColours = {"#d55e00", "#0072b2", "#e69f00",
                                                                    "#cc79a7", "#56b4e9"};
constexpr double otherWidth = 1.5;
constexpr double leaderWidth = 3.0;
constexpr double playerWidth = 5.0;

struct Layout {
    std::size_t points = 0;  // positions on the x axis: the start and each race
    int yMax = 10;
    int yStep = 10;
    double x(std::size_t i) const {
        return left + (points < 2 ? 0.0 : plotWidth * static_cast<double>(i) / (points - 1));
    }
    double y(int value) const {
        return top + plotHeight - plotHeight * static_cast<double>(value) / yMax;
    }
};

Layout layoutFor(std::size_t races, const std::vector<PointsSeries>& series) {
    int most = 0;
    for (const PointsSeries& s : series) {
        for (int p : s.pointsAfter) {
            most = std::max(most, p);
        }
    }
    Layout layout;
    layout.points = races + 1;
    for (int step : {10, 20, 25, 50, 100, 200, 250, 500, 1000}) {
        layout.yStep = step;
        if (most <= step * 8) {
            break;
        }
    }
    layout.yMax = std::max(layout.yStep, (most + layout.yStep - 1) / layout.yStep * layout.yStep);
    return layout;
}

std::string number(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f", value);
    return text;
}

std::string axes(const Layout& layout, const std::vector<CalendarRace>& races) {
    std::string svg = "<rect class=\"plot\" x=\"" + std::to_string(left) + "\" y=\"" +
                      std::to_string(top) + "\" width=\"" + std::to_string(plotWidth) +
                      "\" height=\"" + std::to_string(plotHeight) + "\" fill=\"" + plotFill +
                      "\"/>\n";
    for (int v = 0; v <= layout.yMax; v += layout.yStep) {
        const std::string y = number(layout.y(v));
        svg += "<line class=\"grid\" x1=\"" + std::to_string(left) + "\" x2=\"" +
               std::to_string(left + plotWidth) + "\" y1=\"" + y + "\" y2=\"" + y +
               "\" stroke=\"#dddccc\"/>\n";
        svg += "<text x=\"" + std::to_string(left - 6) + "\" y=\"" + number(layout.y(v) + 4) +
               "\" text-anchor=\"end\">" + std::to_string(v) + "</text>\n";
    }
    for (std::size_t i = 0; i < layout.points; ++i) {
        const std::string label = i == 0 ? "Start" : escapeHtml(races[i - 1].trackName);
        const std::string x = number(layout.x(i));
        const std::string y = std::to_string(top + plotHeight + 18);
        // Names of many races are set aslant so that they do not run into each other.
        const std::string placing =
            layout.points > uprightLabels
                ? "text-anchor=\"end\" transform=\"rotate(-35 " + x + " " + y + ")\""
                : std::string("text-anchor=\"middle\"");
        svg += "<text x=\"" + x + "\" y=\"" + y + "\" " + placing + ">" + label + "</text>\n";
    }
    svg += "<text x=\"14\" y=\"" + std::to_string(top + plotHeight / 2) +
           "\" transform=\"rotate(-90 14 " + std::to_string(top + plotHeight / 2) +
           ")\" text-anchor=\"middle\">points</text>\n";
    return svg;
}

std::string seriesLine(const Layout& layout, const PointsSeries& s, const char* colour,
                       double strokeWidth) {
    std::string points = number(layout.x(0)) + "," + number(layout.y(0));
    std::string values;
    for (std::size_t i = 0; i < s.pointsAfter.size(); ++i) {
        points += " " + number(layout.x(i + 1)) + "," + number(layout.y(s.pointsAfter[i]));
        values += (i == 0 ? "" : " ") + std::to_string(s.pointsAfter[i]);
    }
    return "<polyline class=\"series\" data-driver=\"" + escapeHtml(s.name) + "\" data-points=\"" +
           values + "\" points=\"" + points + "\" fill=\"none\" stroke=\"" + colour +
           "\" stroke-width=\"" + number(strokeWidth) + "\" stroke-linejoin=\"round\"/>\n";
}

// A dot on each race's point whose hover text says whose it is, which race and the points.
std::string seriesPoints(const Layout& layout, const PointsSeries& s,
                         const std::vector<CalendarRace>& races, const char* colour,
                         double strokeWidth) {
    std::string svg = "<g class=\"points\" fill=\"" + std::string(colour) + "\">";
    for (std::size_t i = 0; i < s.pointsAfter.size() && i < races.size(); ++i) {
        const int gained = s.pointsAfter[i] - (i == 0 ? 0 : s.pointsAfter[i - 1]);
        svg += "<circle cx=\"" + number(layout.x(i + 1)) + "\" cy=\"" +
               number(layout.y(s.pointsAfter[i])) + "\" r=\"" + number(strokeWidth / 2 + 1.5) +
               "\"><title>" + escapeHtml(s.name) + ", race " + std::to_string(races[i].number) +
               " (" + escapeHtml(races[i].trackName) + "): " + std::to_string(s.pointsAfter[i]) +
               " points, " + std::to_string(gained) + " in this race</title></circle>";
    }
    return svg + "</g>\n";
}

int lastPoints(const PointsSeries& s) {
    return s.pointsAfter.empty() ? 0 : s.pointsAfter.back();
}

struct Label {
    std::size_t series;
    const char* colour;
};

// The labels in their lines' colours; one that had to move gets a leader from its line's end.
std::string labels(const Layout& layout, const std::vector<PointsSeries>& series,
                   const std::vector<Label>& labelled) {
    std::vector<double> ends;
    for (const Label& label : labelled) {
        ends.push_back(layout.y(lastPoints(series[label.series])));
    }
    const std::vector<double> placed = placeLabels(ends, top - 10, top + plotHeight + 10);
    const double endX = layout.x(layout.points - 1);
    std::string svg;
    for (std::size_t i = 0; i < labelled.size(); ++i) {
        const PointsSeries& s = series[labelled[i].series];
        const std::string colour = labelled[i].colour;
        if (std::abs(placed[i] - ends[i]) > 0.5) {
            svg += "<line class=\"leader\" x1=\"" + number(endX + 4) + "\" y1=\"" +
                   number(ends[i]) + "\" x2=\"" + number(endX + labelGap - 3) + "\" y2=\"" +
                   number(placed[i]) + "\" stroke=\"" + colour + "\" stroke-width=\"1.5\"/>\n";
        }
        svg += "<text class=\"label\" x=\"" + number(endX + labelGap) + "\" y=\"" +
               number(placed[i] + 4) + "\" fill=\"" + colour + "\" data-end=\"" + number(ends[i]) +
               "\">" + escapeHtml(s.name) + " (" + std::to_string(lastPoints(s)) + ")</text>\n";
    }
    return svg;
}

}  // namespace

namespace {

// True when no label is nearer another line's end than its own.
bool eachNearestItsOwnEnd(const std::vector<double>& ends, const std::vector<double>& placed) {
    for (std::size_t i = 0; i < placed.size(); ++i) {
        for (double end : ends) {
            if (std::abs(placed[i] - end) < std::abs(placed[i] - ends[i]) - 1e-9) {
                return false;
            }
        }
    }
    return true;
}

// Labels put from the top down, each at the first height the spacing allows but never past
// the middle between its end and the next one's (where it would be nearer that end).
// Nothing when the ends are too close for that.
std::optional<std::vector<double>> placeNearestOwnEnds(const std::vector<double>& wanted,
                                                       const std::vector<std::size_t>& order,
                                                       double lowest, double highest) {
    std::vector<double> placed(wanted.size());
    double previous = lowest - labelSpacing;
    for (std::size_t k = 0; k < order.size(); ++k) {
        const double end = wanted[order[k]];
        const double low = k == 0 ? lowest : std::max(lowest, (wanted[order[k - 1]] + end) / 2);
        const double high =
            k + 1 == order.size() ? highest : std::min(highest, (end + wanted[order[k + 1]]) / 2);
        const double y = std::max({low, previous + labelSpacing, std::min(end, high)});
        if (y > high + 1e-9) {
            return std::nullopt;
        }
        placed[order[k]] = previous = y;
    }
    return placed;
}

}  // namespace

std::vector<double> placeLabels(const std::vector<double>& wanted, double lowest, double highest) {
    const std::size_t n = wanted.size();
    std::vector<std::size_t> order(n);
    std::iota(order.begin(), order.end(), std::size_t{0});
    std::stable_sort(order.begin(), order.end(),
                     [&](std::size_t a, std::size_t b) { return wanted[a] < wanted[b]; });
    // With the k-th label's offset k * labelSpacing taken off, the spacing becomes "never
    // decreasing": pool adjacent crowding values into blocks at their mean (pool adjacent
    // violators), which puts every label as near its end as the order and spacing allow.
    struct Block {
        double sum;
        std::size_t count;
        double mean() const { return sum / static_cast<double>(count); }
    };
    std::vector<Block> blocks;
    for (std::size_t k = 0; k < n; ++k) {
        blocks.push_back({wanted[order[k]] - labelSpacing * static_cast<double>(k), 1});
        while (blocks.size() > 1 && blocks[blocks.size() - 2].mean() > blocks.back().mean()) {
            blocks[blocks.size() - 2].sum += blocks.back().sum;
            blocks[blocks.size() - 2].count += blocks.back().count;
            blocks.pop_back();
        }
    }
    const double lastStart =
        std::max(lowest, highest - labelSpacing * static_cast<double>(n == 0 ? 0 : n - 1));
    std::vector<double> placed(n);
    std::size_t k = 0;
    for (const Block& block : blocks) {
        const double start = std::clamp(block.mean(), lowest, lastStart);
        for (std::size_t j = 0; j < block.count; ++j, ++k) {
            placed[order[k]] = start + labelSpacing * static_cast<double>(k);
        }
    }
    // Moved about their middle, crowded labels may come nearer a neighbour's end than their
    // own; then they are put within their own ends' reach where the ends leave room for that.
    if (!eachNearestItsOwnEnd(wanted, placed)) {
        if (const auto nearest = placeNearestOwnEnds(wanted, order, lowest, highest)) {
            return *nearest;
        }
    }
    return placed;
}

std::vector<std::size_t> chartLeaders(const std::vector<PointsSeries>& series) {
    std::vector<std::size_t> order(series.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        return lastPoints(series[a]) > lastPoints(series[b]);
    });
    order.resize(std::min(order.size(), labelledLeaders));
    return order;
}

std::string pointsChartSvg(const std::vector<CalendarRace>& races,
                           const std::vector<PointsSeries>& series, std::string_view playerName) {
    const Layout layout = layoutFor(races.size(), series);
    std::string svg = "<svg id=\"points-chart\" width=\"" + std::to_string(width) + "\" height=\"" +
                      std::to_string(height) + "\" viewBox=\"0 0 " + std::to_string(width) + " " +
                      std::to_string(height) +
                      "\" role=\"img\" aria-label=\"Points after every race\">\n";
    svg += axes(layout, races);
    // The leaders' colours in the order of the standings, the player's own colour kept apart.
    std::vector<const char*> colours(series.size(), otherDriverColour);
    std::size_t nextColour = 0;
    for (std::size_t i : chartLeaders(series)) {
        if (series[i].name != playerName || playerName.empty()) {
            colours[i] = leaderColours[nextColour++];
        }
    }
    std::vector<Label> labelled;
    std::string highlighted;
    for (std::size_t i = 0; i < series.size(); ++i) {
        if (!playerName.empty() && series[i].name == playerName) {
            colours[i] = playerColour;
            highlighted += seriesLine(layout, series[i], playerColour, playerWidth) +
                           seriesPoints(layout, series[i], races, playerColour, playerWidth);
            labelled.push_back({i, playerColour});
        } else if (colours[i] == otherDriverColour) {
            svg += seriesLine(layout, series[i], otherDriverColour, otherWidth) +
                   seriesPoints(layout, series[i], races, otherDriverColour, otherWidth);
        } else {
            highlighted += seriesLine(layout, series[i], colours[i], leaderWidth) +
                           seriesPoints(layout, series[i], races, colours[i], leaderWidth);
            labelled.push_back({i, colours[i]});
        }
    }
    // The coloured lines are drawn over the grey ones.
    svg += highlighted;
    svg += labels(layout, series, labelled);
    svg += "</svg>\n";
    return svg;
}

std::string placesSparklineSvg(const std::vector<int>& places, int drivers,
                               const std::string& label) {
    const double span = std::max(1, drivers - 1);
    const auto x = [&](std::size_t i) {
        return sparkMargin + (places.size() < 2
                                  ? (sparkWidth - 2 * sparkMargin) / 2.0
                                  : (sparkWidth - 2.0 * sparkMargin) * static_cast<double>(i) /
                                        static_cast<double>(places.size() - 1));
    };
    const auto y = [&](int place) {
        return sparkMargin + (sparkHeight - 2.0 * sparkMargin) * (place - 1) / span;
    };
    std::string points;
    for (std::size_t i = 0; i < places.size(); ++i) {
        points += (i == 0 ? "" : " ") + number(x(i)) + "," + number(y(places[i]));
    }
    std::string svg = "<svg class=\"spark\" width=\"" + std::to_string(sparkWidth) +
                      "\" height=\"" + std::to_string(sparkHeight) + "\" viewBox=\"0 0 " +
                      std::to_string(sparkWidth) + " " + std::to_string(sparkHeight) +
                      "\" role=\"img\" aria-label=\"" + label +
                      "'s place in the standings after each race, first at the top\">";
    svg += "<polyline points=\"" + points +
           "\" fill=\"none\" stroke=\"currentColor\" stroke-width=\"2\"/>";
    if (!places.empty()) {
        svg += "<circle cx=\"" + number(x(places.size() - 1)) + "\" cy=\"" +
               number(y(places.back())) + "\" r=\"3\" fill=\"currentColor\"/>";
    }
    return svg + "</svg>";
}

}  // namespace page
