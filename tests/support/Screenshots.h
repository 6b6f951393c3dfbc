#pragma once

#include <QDir>
#include <QString>
#include <QWidget>

#include <gtest/gtest.h>

// Each test program that includes this names its folder as QUILMAR_SCREENSHOT_DIR.
namespace quilmar::test {

// Saves what the widget shows into the build's screenshot folder, for people to look at.
inline void SaveScreenshot(QWidget& widget, const QString& fileName) {
    const QDir screenshots(QString::fromUtf8(QUILMAR_SCREENSHOT_DIR));
    ASSERT_TRUE(screenshots.mkpath(QStringLiteral(".")));
    EXPECT_TRUE(widget.grab().save(screenshots.filePath(fileName)));
}

}  // namespace quilmar::test
