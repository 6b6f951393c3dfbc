/*
 * Extends the console reporter so that, after the usual table, it prints ratios of figures taken
 * from the same run. ReportRuns passes each batch on to the console and records each run's
 * adjusted real time and counters under "name/figure" keys. Finalize then looks up both figures of
 * each ratio and prints their quotient. RunWithRatios installs it for the program's benchmarks.
 */
#include "RatioReporter.h"

#include <cstdio>

namespace quilmar::bench {
namespace {

constexpr char kTime[] = "time";

}  // namespace

RatioReporter::RatioReporter(std::vector<Ratio> ratios) : ratios_(std::move(ratios)) {}

void RatioReporter::ReportRuns(const std::vector<Run>& runs) {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
        const std::string name = run.benchmark_name();
        values_[name + "/" + kTime] = run.GetAdjustedRealTime();
        for (const auto& [counter, value] : run.counters) {
            values_[name + "/" + counter] = value.value;
        }
    }
}

// With repetitions the mean stands for the benchmark.
double RatioReporter::value(const Figure& figure) const {
    const std::string key = figure.counter.empty() ? kTime : figure.counter;
    // The "_mean" aggregate, present with repetitions, is looked up before the plain run.
    for (const std::string& name : {figure.benchmark + "_mean", figure.benchmark}) {
        const auto found = values_.find(name + "/" + key);
        if (found != values_.end()) {
            return found->second;
        }
    }
    return 0.0;
}

void RatioReporter::Finalize() {
    ConsoleReporter::Finalize();
    for (const Ratio& ratio : ratios_) {
        const double numerator = value(ratio.numerator);
        const double denominator = value(ratio.denominator);
        // A missing figure reads as 0, so its ratio is left out rather than printed as zero or
        // infinite.
        if (numerator > 0 && denominator > 0) {
            std::printf("%s: %.3f\n", ratio.label.c_str(), numerator / denominator);
        }
    }
}

int RunWithRatios(int argc, char** argv, std::vector<Ratio> ratios) {
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter(std::move(ratios));
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}

}  // namespace quilmar::bench
