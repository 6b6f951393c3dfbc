#pragma once

#include <QFrame>

class QProgressBar;
class QTimer;

namespace quilmar {

// What an editor shows while it writes a test: "Сохранение..." over a bar of the work done.
// The panel stays half a second after the save, so that even a quick save is seen.
class TSavePanel final : public QFrame {
    Q_OBJECT

public:
    static constexpr QSize kSize{145, 64};

    // A panel with a save timer of its own.
    explicit TSavePanel(QWidget* window);
    // One of several panels of a window that share its save timer (see CreateSaveTimer); the
    // panel and its bar are named "cPanelSave" and "cProgressBarSave" followed by nameSuffix.
    TSavePanel(QWidget* window, QTimer& timer, const QString& nameSuffix);

    // The window's save timer, "cTimerSave": each panel started with it hides when it fires.
    static QTimer* CreateSaveTimer(QWidget* window);

    // Shown at once, the bar empty, before the work starts.
    void start(int maximum);
    void progress(int done);
    // The save is done: the panel goes when the timer fires.
    void finish();
    // The timer's handler; also hides the panel at once after a failed save.
    void hideNow();

private:
    QProgressBar* cProgressBarSave_ = nullptr;
    QTimer* cTimerSave_ = nullptr;
};

}  // namespace quilmar
