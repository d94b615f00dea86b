#pragma once
// How korvant is started: on the season of a folder (remembered as the one served last), on
// the demo season laid out in a folder, or, from the desktop entry, on the season folder
// served last with the demo offered in a box when there is none.
#include <string>

#include "platform/clock.h"
#include "screen/graphics.h"

namespace korvant {

// The folders of an installed korvant and its user (host paths; empty when unknown).
struct Installation {
    std::string programFolder;  // the executable's folder, ending in "/"
    std::string configFolder;   // the user's configuration folder ($XDG_CONFIG_HOME)
    std::string dataFolder;     // the user's data folder ($XDG_DATA_HOME)
};

// The folders of this run, from the host.
Installation thisInstallation();

// Makes `folder` current (when it is not empty) and serves its season, remembering it as the
// season folder served last when it is one. Returns the exit status.
int serveSeasonFolder(const Installation& installation, const std::string& folder,
                      screen::Presenter& presenter, platform::Clock& clock);

// Lays the demo out in `folder` (empty: the user's data folder's korvant/demo) unless it is
// there, then serves its season.
int serveDemo(const Installation& installation, const std::string& folder,
              screen::Presenter& presenter, platform::Clock& clock);

// Serves the season folder served last; when there is none, or it is gone, a box offers the
// demo season, or tells how to start korvant on a season folder.
int serveLastSeason(const Installation& installation, screen::Presenter& presenter,
                    platform::Clock& clock);

}  // namespace korvant
