/*
 * Turns Escape into an ordinary close(), so every way of closing the window ends in closeEvent and
 * emits closed.
 */
#include "widgets/TEscapeWindow.h"

#include <QCloseEvent>
#include <QKeyEvent>

namespace quilmar {

TEscapeWindow::TEscapeWindow(QWidget* parent, Qt::WindowFlags flags) : QWidget(parent, flags) {}

void TEscapeWindow::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

void TEscapeWindow::closeEvent(QCloseEvent* event) {
    QWidget::closeEvent(event);
    // Emitted after the base handler has accepted the close.
    emit closed();
}

}  // namespace quilmar
