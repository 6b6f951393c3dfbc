#pragma once

#include "RatioReporter.h"

#include <vector>

namespace quilmar::bench {

// The ratios of the text-mode editor's logic benchmarks (EditorBenchmark.cpp); each file of
// the editor benchmark program offers its own, and main() reports them all.
std::vector<Ratio> EditorLogicRatios();

}  // namespace quilmar::bench
