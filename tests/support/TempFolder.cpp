/*
 * Wraps a QTemporaryDir with file helpers that report failures through gtest expectations rather
 * than stopping the test, so a helper still returns what it could write or read.
 */
#include "support/TempFolder.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace quilmar::test {

TempFolder::TempFolder() { EXPECT_TRUE(dir_.isValid()) << dir_.errorString().toStdString(); }

QString TempFolder::path(const QString& name) const { return dir_.filePath(name); }

QString TempFolder::write(const QString& name, const QByteArray& content) const {
    const QString filePath = path(name);
    QFile file(filePath);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly)) << filePath.toStdString();
    EXPECT_EQ(file.write(content), content.size());
    return filePath;
}

QByteArray TempFolder::read(const QString& name) const {
    QFile file(path(name));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name.toStdString();
    return file.readAll();
}

QStringList TempFolder::entries() const {
    // Hidden files count but . and .. do not, so an untouched folder gives an empty list.
    return QDir(dir_.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
}

}  // namespace quilmar::test
