#pragma once

#include "RatioReporter.h"

#include <QByteArrayList>

#include <vector>

namespace quilmar::bench {

// The ratios of the text-mode editor's logic benchmarks (EditorBenchmark.cpp); each file of
// the editor benchmark program offers its own, and main() reports them all.
std::vector<Ratio> EditorLogicRatios();
// The ratios of the editor window's benchmarks (EditorMemoBenchmark.cpp).
std::vector<Ratio> EditorMemoRatios();
// The ratios of the form-based editor's logic benchmarks (SimpleEditorBenchmark.cpp).
std::vector<Ratio> SimpleEditorRatios();
// The ratios of the sorter's logic benchmarks (SorterBenchmark.cpp).
std::vector<Ratio> SorterRatios();

// A sound test of whole questions of every kind, with pictures, parameters, notes and
// comments, padded with empty lines to lineCount lines.
QByteArrayList SoundTestLines(qsizetype lineCount);

}  // namespace quilmar::bench
