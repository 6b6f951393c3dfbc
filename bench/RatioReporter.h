#pragma once

#include <benchmark/benchmark.h>

#include <map>
#include <string>
#include <vector>

namespace quilmar::bench {

// One benchmark's figure: a rate counter (for example bytes_per_second) or, with an empty
// counter, its time per iteration.
struct Figure {
    std::string benchmark;
    std::string counter;
};

// Compares two figures of the same run.
struct Ratio {
    std::string label;
    Figure numerator;
    Figure denominator;
};

// Prints the usual table and, after it, each ratio; the run's noise cancels out of them.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    explicit RatioReporter(std::vector<Ratio> ratios);

    void ReportRuns(const std::vector<Run>& runs) override;
    void Finalize() override;

private:
    double value(const Figure& figure) const;

    std::vector<Ratio> ratios_;
    std::map<std::string, double> values_;
};

// Runs every benchmark of the program with the reporter.
int RunWithRatios(int argc, char** argv, std::vector<Ratio> ratios);

}  // namespace quilmar::bench
