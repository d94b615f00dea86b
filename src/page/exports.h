#pragma once
// The season as text to share, from the same model as the page: plain text for a forum or an
// e-mail (the standings and the last race in fixed columns, 80 characters a line), CSV (one
// file per table) and JSON (the whole season, for a league's site; schema in the README).
// All of them UTF-8.
#include <cstddef>
#include <string>
#include <utility>
#include <vector>

#include "page/season_model.h"

namespace page {

constexpr std::size_t textWidth = 80;

std::string seasonText(const SeasonModel& model);

// The CSV files: each name (in the season folder) and its content.
struct CsvFile {
    std::string name;
    std::string content;
};
std::vector<CsvFile> seasonCsvFiles(const SeasonModel& model);

constexpr const char* jsonFileName = "season.json";
constexpr const char* jsonSchema = "korvant-season/1";
std::string seasonJson(const SeasonModel& model);

}  // namespace page
