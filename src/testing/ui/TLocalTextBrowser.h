#pragma once

#include <QTextBrowser>

namespace quilmar {

// An HTML view that never leaves the machine: links do not navigate (a link to an anchor of
// the same page still scrolls there), and pictures and style sheets are read only from local
// files, relative names from a base folder, each file bounded in size. Test files supply the
// pages, so a name like a device or a huge file must not hang or exhaust the program.
class TLocalTextBrowser : public QTextBrowser {
    Q_OBJECT

public:
    static constexpr qint64 kMaxResourceBytes = 32 * 1024 * 1024;

    explicit TLocalTextBrowser(QWidget* parent = nullptr);

    // The folder relative resource names are read from; empty: relative names load nothing.
    void setBaseFolder(const QString& folder) { baseFolder_ = folder; }

    QVariant loadResource(int type, const QUrl& name) override;

private:
    QString resourcePath(const QUrl& name) const;
    void followAnchor(const QUrl& link);

    QString baseFolder_;
};

}  // namespace quilmar
