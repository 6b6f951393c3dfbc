#pragma once

#include "settings/AppSettings.h"

#include <QByteArray>

namespace quilmar {

// Right answers as a whole percentage of the run's questions, halves to the even neighbour;
// a run without questions gives 0.
int Percent(int rightCount, int questionCount);

// The mark of a run. Both texts are empty when no mark is given.
struct GivenMark {
    QByteArray text;     // "0" to "12", "Зачёт" or "Незачёт" (Windows-1251)
    QByteArray picture;  // the theme's picture file name
};

GivenMark MarkForPercent(const AppSettings& settings, int percent);

// The header over the mark picture belongs to the scale of marks only.
bool MarkHeaderVisible(const AppSettings& settings);

// The line of the report that names the mark; empty when no mark was given.
QByteArray MarkLine(const AppSettings& settings, const QByteArray& markText);

}  // namespace quilmar
