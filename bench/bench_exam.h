#pragma once

// The exam window in testing mode on a made-up exam, for the benchmarks that click through it.

class TTestForm;

namespace bench {

// Writes an empty bank into the current folder, shows the window at 1024 x 768 and fills its
// exam set with `items` items of realistic length (every third multiple response, or all of
// them), then starts testing on item 1. `exclusive` holds the exam set as an exam does.
void startBenchExam(TTestForm& f, int items, bool allMultiple, bool exclusive);

} // namespace bench
