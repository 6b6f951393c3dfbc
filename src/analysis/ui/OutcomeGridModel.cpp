/*
 * Serves one test's analysis as a read-only table: rows are runs and columns are questions. Each
 * cell is looked up in the run's outcome list only when a view asks for it. setTest replaces the
 * whole analysis inside a model reset, so attached views drop every cached row, column and header.
 */
#include "analysis/ui/OutcomeGridModel.h"

#include "base/Cp1251.h"

#include <QColor>

namespace quilmar {
namespace {

// Right and wrong stay readable on every theme's table background.
const QColor kRightCell(0xC8, 0xE6, 0xC9);
const QColor kWrongCell(0xFF, 0xCD, 0xD2);
const QColor kCellText(0x20, 0x20, 0x20);

}  // namespace

void OutcomeGridModel::setTest(const TestAnalysis& test) {
    beginResetModel();
    test_ = test;
    endResetModel();
}

int OutcomeGridModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(test_.runs.size());
}

int OutcomeGridModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(test_.questions.size());
}

QVariant OutcomeGridModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= rowCount() || index.column() >= columnCount()) {
        return {};
    }
    const QList<qint8>& outcomes = test_.runs[index.row()].outcomes;
    // An outcome list shorter than the question list, or a negative entry, leaves the cell empty.
    // Only 1 counts as right; any other non-negative value counts as wrong.
    const int outcome = index.column() < outcomes.size() ? outcomes[index.column()] : -1;
    if (outcome < 0) {
        return {};
    }
    const bool right = outcome == 1;
    switch (role) {
        case Qt::DisplayRole:
            return right ? QStringLiteral("+") : QStringLiteral("−");
        case Qt::BackgroundRole:
            return right ? kRightCell : kWrongCell;
        case Qt::ForegroundRole:
            return kCellText;
        case Qt::TextAlignmentRole:
            return QVariant::fromValue(Qt::Alignment(Qt::AlignCenter));
        default:
            return {};
    }
}

QVariant OutcomeGridModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (section < 0) {
        return {};
    }
    // Columns are headed by the question's number from the test file, with its text as the
    // tooltip. Rows are headed by the student's name and percentage, e.g. "<без имени> (85 %)".
    if (orientation == Qt::Horizontal && section < columnCount()) {
        const QuestionFigures& question = test_.questions[section];
        if (role == Qt::DisplayRole) {
            return question.number;
        }
        if (role == Qt::ToolTipRole) {
            return FromCp1251(question.text);
        }
    }
    if (orientation == Qt::Vertical && section < rowCount() && role == Qt::DisplayRole) {
        const StudentFigures& run = test_.runs[section];
        return QStringLiteral("%1 (%2 %)").arg(FromCp1251(run.userName)).arg(run.percent);
    }
    return {};
}

}  // namespace quilmar
