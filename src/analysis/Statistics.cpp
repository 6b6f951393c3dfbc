/*
 * Descriptive statistics over lists of doubles, from central values to spread and the linear
 * correlation of two series. Every measure of spread comes from one shared sum of squared
 * deviations from the mean. Empty input yields 0 or no value instead of a division by zero.
 */
#include "analysis/Statistics.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace quilmar {
namespace {

// Sum of (value − mean)². For {2, 4} the mean is 3 and the sum is 1 + 1 = 2; an empty list gives
// 0.
double sumOfSquaredDeviations(const QList<double>& values) {
    const double mean = Mean(values);
    return std::accumulate(values.begin(), values.end(), 0.0, [mean](double sum, double value) {
        return sum + (value - mean) * (value - mean);
    });
}

}  // namespace

double Mean(const QList<double>& values) {
    return values.isEmpty() ? 0.0
                            : std::accumulate(values.begin(), values.end(), 0.0) /
                                  static_cast<double>(values.size());
}

// The list is taken by value, so sorting leaves the caller's order alone. For {3, 1, 2, 5}: sorted
// 1, 2, 3, 5, middle 2, result (2 + 3) / 2 = 2.5.
double Median(QList<double> values) {
    if (values.isEmpty()) {
        return 0.0;
    }
    std::ranges::sort(values);
    const qsizetype middle = values.size() / 2;
    return values.size() % 2 == 1 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

double PopulationVariance(const QList<double>& values) {
    return values.isEmpty() ? 0.0
                            : sumOfSquaredDeviations(values) / static_cast<double>(values.size());
}

std::optional<double> SampleDeviation(const QList<double>& values) {
    if (values.size() < 2) {
        return std::nullopt;
    }
    return std::sqrt(sumOfSquaredDeviations(values) / static_cast<double>(values.size() - 1));
}

std::optional<double> Correlation(const QList<double>& x, const QList<double>& y) {
    const double meanX = Mean(x);
    const double meanY = Mean(y);
    double products = 0;
    for (qsizetype i = 0; i < x.size(); ++i) {
        products += (x[i] - meanX) * (y[i] - meanY);
    }
    const double spread = std::sqrt(sumOfSquaredDeviations(x) * sumOfSquaredDeviations(y));
    // An empty or constant series makes this product zero, so no coefficient is given.
    if (spread == 0.0) {
        return std::nullopt;
    }
    return products / spread;
}

}  // namespace quilmar
