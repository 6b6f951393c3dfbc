#pragma once

#include <QWidget>

namespace quilmar {

// A window that Escape closes and that tells when it has been closed; being hidden when it
// hands over to another window does not count as closing.
class TEscapeWindow : public QWidget {
    Q_OBJECT

public:
    explicit TEscapeWindow(QWidget* parent = nullptr, Qt::WindowFlags flags = Qt::Window);

signals:
    void closed();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
};

}  // namespace quilmar
