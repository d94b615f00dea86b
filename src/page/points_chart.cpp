#include "page/points_chart.h"

#include <algorithm>
#include <array>
#include <numeric>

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
constexpr int labelSpacing = 15;
constexpr std::size_t uprightLabels = 9;  // axis positions whose names fit side by side

// The plot area's fill: a colour found nowhere else on the page, so that the chart's box can
// be found in a picture of the page.
constexpr const char* plotFill = "#f4f1e4";
constexpr const char* otherDriverColour = "#bdbdbd";
constexpr const char* playerColour = "#1a9641";
constexpr std::array<const char*, labelledLeaders> leaderColours = {"#d7191c", "#2b83ba", "#fdae61",
                                                                    "#7b3294", "#e7298a"};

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

std::string axes(const Layout& layout, const std::vector<std::string>& raceLabels) {
    std::string svg = "<rect class=\"plot\" x=\"" + std::to_string(left) + "\" y=\"" +
                      std::to_string(top) + "\" width=\"" + std::to_string(plotWidth) +
                      "\" height=\"" + std::to_string(plotHeight) + "\" fill=\"" + plotFill +
                      "\"/>\n";
    for (int v = 0; v <= layout.yMax; v += layout.yStep) {
        const std::string y = number(layout.y(v));
        svg += "<line x1=\"" + std::to_string(left) + "\" x2=\"" +
               std::to_string(left + plotWidth) + "\" y1=\"" + y + "\" y2=\"" + y +
               "\" stroke=\"#dddccc\"/>\n";
        svg += "<text x=\"" + std::to_string(left - 6) + "\" y=\"" + number(layout.y(v) + 4) +
               "\" text-anchor=\"end\">" + std::to_string(v) + "</text>\n";
    }
    for (std::size_t i = 0; i < layout.points; ++i) {
        const std::string label = i == 0 ? "Start" : escapeHtml(raceLabels[i - 1]);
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

struct Label {
    std::size_t series;
    const char* colour;
    double y;
};

// Labels at the end of their lines, moved apart so that none overlaps the one above it.
std::string labels(const Layout& layout, const std::vector<PointsSeries>& series,
                   std::vector<Label> wanted) {
    std::sort(wanted.begin(), wanted.end(),
              [](const Label& a, const Label& b) { return a.y < b.y; });
    for (std::size_t i = 1; i < wanted.size(); ++i) {
        wanted[i].y = std::max(wanted[i].y, wanted[i - 1].y + labelSpacing);
    }
    std::string svg;
    const std::string x = number(layout.x(layout.points - 1) + 8);
    for (const Label& label : wanted) {
        const PointsSeries& s = series[label.series];
        const int last = s.pointsAfter.empty() ? 0 : s.pointsAfter.back();
        svg += "<text class=\"label\" x=\"" + x + "\" y=\"" + number(label.y + 4) + "\" fill=\"" +
               label.colour + "\">" + escapeHtml(s.name) + " (" + std::to_string(last) +
               ")</text>\n";
    }
    return svg;
}

int lastPoints(const PointsSeries& s) {
    return s.pointsAfter.empty() ? 0 : s.pointsAfter.back();
}

}  // namespace

std::vector<std::size_t> chartLeaders(const std::vector<PointsSeries>& series) {
    std::vector<std::size_t> order(series.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        return lastPoints(series[a]) > lastPoints(series[b]);
    });
    order.resize(std::min(order.size(), labelledLeaders));
    return order;
}

std::string pointsChartSvg(const std::vector<std::string>& raceLabels,
                           const std::vector<PointsSeries>& series, std::string_view playerName) {
    const Layout layout = layoutFor(raceLabels.size(), series);
    std::string svg = "<svg id=\"points-chart\" width=\"" + std::to_string(width) + "\" height=\"" +
                      std::to_string(height) + "\" viewBox=\"0 0 " + std::to_string(width) + " " +
                      std::to_string(height) +
                      "\" role=\"img\" aria-label=\"Points after every race\">\n";
    svg += axes(layout, raceLabels);
    const std::vector<std::size_t> leaders = chartLeaders(series);
    // The leaders' colours in the order of the standings, the player's own colour kept apart.
    std::vector<const char*> colours(series.size(), otherDriverColour);
    std::size_t nextColour = 0;
    for (std::size_t i : leaders) {
        if (series[i].name != playerName || playerName.empty()) {
            colours[i] = leaderColours[nextColour++];
        }
    }
    std::vector<Label> wanted;
    std::string highlighted;
    for (std::size_t i = 0; i < series.size(); ++i) {
        const bool isPlayer = !playerName.empty() && series[i].name == playerName;
        if (isPlayer) {
            colours[i] = playerColour;
        }
        if (colours[i] == otherDriverColour) {
            svg += seriesLine(layout, series[i], otherDriverColour, 1.5);
            continue;
        }
        highlighted += seriesLine(layout, series[i], colours[i], 3.0);
        wanted.push_back({i, colours[i], layout.y(lastPoints(series[i]))});
    }
    // The coloured lines are drawn over the grey ones.
    svg += highlighted;
    svg += labels(layout, series, std::move(wanted));
    svg += "</svg>\n";
    return svg;
}

}  // namespace page
