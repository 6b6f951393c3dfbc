#pragma once

#include <QByteArray>
#include <QByteArrayList>

namespace quilmar {

// The six lines of a new test; the version line carries programVersion.
QByteArrayList NewTestText(const QByteArray& programVersion);

}  // namespace quilmar
