/*
 * Builds the save panel as a raised frame holding a caption and a bar, hidden until start is
 * called. A save runs start, then progress, then finish, which starts the timer; the timer's
 * timeout runs hideNow. Every panel built with one timer is connected to it, so its timeout hides
 * all of them at once.
 */
#include "authoring/ui/TSavePanel.h"

#include <QLabel>
#include <QProgressBar>
#include <QTimer>

namespace quilmar {
namespace {

constexpr int kMargin = 8;
constexpr int kShownAfterSaveMs = 500;

}  // namespace

// The timer made here is a child of the window, so the window owns it, and the empty suffix leaves
// the plain object names.
TSavePanel::TSavePanel(QWidget* window) : TSavePanel(window, *CreateSaveTimer(window), {}) {}

TSavePanel::TSavePanel(QWidget* window, QTimer& timer, const QString& nameSuffix)
    : QFrame(window), cTimerSave_(&timer) {
    setObjectName(QStringLiteral("cPanelSave") + nameSuffix);
    setFrameStyle(QFrame::Panel | QFrame::Raised);
    setAutoFillBackground(true);
    resize(kSize);
    auto* caption = new QLabel(QStringLiteral("Сохранение..."), this);
    caption->setObjectName(QStringLiteral("cLabelPanelSave") + nameSuffix);
    caption->setGeometry(kMargin, 10, kSize.width() - 2 * kMargin, 16);
    cProgressBarSave_ = new QProgressBar(this);
    cProgressBarSave_->setObjectName(QStringLiteral("cProgressBarSave") + nameSuffix);
    cProgressBarSave_->setTextVisible(false);
    cProgressBarSave_->setGeometry(kMargin, 34, kSize.width() - 2 * kMargin, 18);
    connect(cTimerSave_, &QTimer::timeout, this, &TSavePanel::hideNow);
    hide();
}

QTimer* TSavePanel::CreateSaveTimer(QWidget* window) {
    // A child of the window, so that it is found there as the window's timer.
    auto* timer = new QTimer(window);
    timer->setObjectName(QStringLiteral("cTimerSave"));
    timer->setInterval(kShownAfterSaveMs);
    return timer;
}

void TSavePanel::start(int maximum) {
    cProgressBarSave_->setRange(0, maximum);
    cProgressBarSave_->setValue(0);
    show();
    raise();
    // repaint paints at once instead of waiting for the event loop, so the panel is seen even
    // while the save that follows keeps the loop busy.
    repaint();
}

void TSavePanel::progress(int done) { cProgressBarSave_->setValue(done); }

void TSavePanel::finish() { cTimerSave_->start(); }

void TSavePanel::hideNow() {
    // The timer is not set to single-shot, so it is stopped here or it would keep firing every
    // half second.
    cTimerSave_->stop();
    hide();
    cProgressBarSave_->reset();
}

}  // namespace quilmar
