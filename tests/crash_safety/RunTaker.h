#pragma once

// What the run taker child and the test that kills it both need to know: the lines the child
// writes on its standard output and the answers it gives.

namespace quilmar::test {

// Written once a question (or the end of the run) is on screen after the start, whether the
// run started afresh or went on from its journal.
inline constexpr char kTakerReady[] = "ready";
// Written before each message the program shows, followed by its text.
inline constexpr char kTakerPrompt[] = "prompt ";
// Written once the result window is up: the log is written and the run is over.
inline constexpr char kTakerDone[] = "done";

// The answers of every run: a question whose number in the file is a multiple of three is
// first answered wrong (in an exam that is its answer; a verification run then answers it
// right), every other question right at once.
inline bool AnsweredWrongFirst(int questionNumber) { return questionNumber % 3 == 0; }

}  // namespace quilmar::test
