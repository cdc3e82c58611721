#pragma once
// A drill's view that shows nothing and remembers what the drill told it:
// for tests of the drill's rules, and for drills played by a script.
#include "drill.h"

#include <optional>
#include <ostream>
#include <vector>

namespace fd::test {

// What a pupil could read off the view at any moment.
struct Shown {
    int task = 0;                    // the task whose picture is on show
    drill::Counts counts{0, -1, -1}; // as last shown; nothing shown yet
    drill::Verdict verdict = drill::Verdict::NotDone;
    std::optional<int> marked; // the answer marked, if any
    bool markedRight = false;
    bool finished = false;
    std::optional<drill::Hint> hint{}; // the hint on show, if any
    friend bool operator==(const Shown&, const Shown&) = default;
};

void PrintTo(const Shown& s, std::ostream* os);

class DrillViewStub : public drill::DrillView {
public:
    Shown now;
    std::vector<int> tasksShown; // every showTask, in order
    int finishedCalls = 0;
    std::vector<std::optional<drill::Hint>> hintsTold; // every showHint, in order

    void showTask(const drill::Task& t) override;
    void markAnswer(int n, bool right) override;
    void showVerdict(drill::Verdict v) override { now.verdict = v; }
    void showHint(const std::optional<drill::Hint>& h) override;
    void showCounts(const drill::Counts& c) override { now.counts = c; }
    void showFinished(bool f) override;
};

} // namespace fd::test
