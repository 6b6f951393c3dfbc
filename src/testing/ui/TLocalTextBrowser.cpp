#include "testing/ui/TLocalTextBrowser.h"

#include "base/FileIo.h"

#include <QDir>

namespace quilmar {

TLocalTextBrowser::TLocalTextBrowser(QWidget* parent) : QTextBrowser(parent) {
    setOpenLinks(false);
    setOpenExternalLinks(false);
    connect(this, &QTextBrowser::anchorClicked, this, &TLocalTextBrowser::followAnchor);
}

QVariant TLocalTextBrowser::loadResource(int type, const QUrl& name) {
    Q_UNUSED(type);
    // The document decodes inline data itself.
    if (name.scheme().compare(QLatin1String("data"), Qt::CaseInsensitive) == 0) {
        return {};
    }
    // A refused resource is answered with no bytes rather than no answer: on no answer the
    // document would read the file itself, unbounded.
    const QString path = resourcePath(name);
    if (path.isEmpty()) {
        return QByteArray();
    }
    FileReadResult file = ReadWholeFile(path, kMaxResourceBytes);
    return file.bytes.value_or(QByteArray());
}

QString TLocalTextBrowser::resourcePath(const QUrl& name) const {
    if (name.isLocalFile()) {
        return name.toLocalFile();
    }
    if (!name.isRelative() || baseFolder_.isEmpty()) {
        return {};
    }
    // Pages written on Windows separate folders with backslashes.
    QString relative = name.path(QUrl::FullyDecoded);
    relative.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return relative.isEmpty() ? QString() : QDir(baseFolder_).filePath(relative);
}

void TLocalTextBrowser::followAnchor(const QUrl& link) {
    if (link.isRelative() && link.path().isEmpty() && link.hasFragment()) {
        scrollToAnchor(link.fragment(QUrl::FullyDecoded));
    }
}

}  // namespace quilmar
