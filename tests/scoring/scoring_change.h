#pragma once
// The scoring of race 3 as one change of the season: the season before it (korvant.ini at race
// 3, korvant.pts of the races before, the race's reports) and what the change makes of it.
#include <string>

#include "scoring_fixture.h"
#include "store/transaction.h"
#include "support/fault_sweep.h"

namespace scoring_test {

class ScoringChangeTest : public ScoringTest {
protected:
    // The season as before the scoring; every file of the test's folder.
    void resetSeason();
    testing_support::FolderSnapshot season() const;
    // korvant's scoring step as the race menu runs it: 0 once the change is made.
    int scoreStep();
    // What a new start does first.
    store::Recovery recoverAtStart() const;
    // The season after a clean scoring, as the test states it.
    testing_support::FolderSnapshot after();

    static std::string stateFile(int race);
    const std::string oldDatabase =
        withCrLf("22   12 Ann Player                200   120   1  1  1  1  1  1  1 \n");
};

}  // namespace scoring_test
