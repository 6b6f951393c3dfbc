#pragma once

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

namespace quilmar::test {

// A private folder that disappears with the test, with helpers to put and read files.
class TempFolder {
public:
    TempFolder();

    QString path(const QString& name) const;
    QString write(const QString& name, const QByteArray& content) const;
    QByteArray read(const QString& name) const;
    QStringList entries() const;

private:
    QTemporaryDir dir_;
};

}  // namespace quilmar::test
