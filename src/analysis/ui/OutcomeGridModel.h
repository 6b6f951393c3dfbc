#pragma once

#include "analysis/ItemAnalysis.h"

#include <QAbstractTableModel>

namespace quilmar {

// The students × questions grid of one test, a row per run and a column per question, each
// cell right, wrong or empty (not shown in that run). Cells are drawn from the figures on
// demand: a school's thousands of runs make no object per cell.
class OutcomeGridModel final : public QAbstractTableModel {
    Q_OBJECT

public:
    using QAbstractTableModel::QAbstractTableModel;

    // The test's lists are shared, not copied.
    void setTest(const TestAnalysis& test);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;

private:
    TestAnalysis test_;
};

}  // namespace quilmar
