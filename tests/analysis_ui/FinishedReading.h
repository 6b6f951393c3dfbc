#pragma once

#include "analysis/ui/TfrmAnalysis.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <gtest/gtest.h>

namespace quilmar::test {

// Lets the window read its logs step by step, as the event loop would; a stuck reading fails
// the test instead of hanging it.
inline void FinishReading(const TfrmAnalysis& window) {
    QElapsedTimer waited;
    waited.start();
    while (window.reading() && waited.elapsed() < 30000) {
        QCoreApplication::processEvents();
    }
    ASSERT_FALSE(window.reading()) << "the logs were still being read";
}

}  // namespace quilmar::test
