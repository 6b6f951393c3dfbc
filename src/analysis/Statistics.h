#pragma once

#include <QList>

#include <optional>

namespace quilmar {

double Mean(const QList<double>& values);
double Median(QList<double> values);
// Variance over n (the population's), as KR-20 takes it.
double PopulationVariance(const QList<double>& values);
// Standard deviation over n - 1; none for fewer than two values.
std::optional<double> SampleDeviation(const QList<double>& values);
// Pearson's correlation of two equally long series; none when either does not vary.
std::optional<double> Correlation(const QList<double>& x, const QList<double>& y);

}  // namespace quilmar
