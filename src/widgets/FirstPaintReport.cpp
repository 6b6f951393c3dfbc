#include "widgets/FirstPaintReport.h"

#include <QCoreApplication>
#include <QEvent>
#include <QTimer>
#include <QWidget>

#include <cstdio>

namespace quilmar {
namespace {

// Waits for the first paint of a window. The line is written from the event loop afterwards,
// when that window and its children are painted and flushed to the screen.
class FirstPaintWatch final : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint && watched->isWidgetType() &&
            static_cast<QWidget*>(watched)->isWindow()) {
            QCoreApplication::instance()->removeEventFilter(this);
            QTimer::singleShot(0, this, [this] {
                std::puts(kFirstPaintLine);
                std::fflush(stdout);
                deleteLater();
            });
        }
        return false;
    }
};

}  // namespace

void ReportFirstPaintWhenAsked() {
    if (qEnvironmentVariableIsEmpty(kReportFirstPaintVariable)) {
        return;
    }
    QCoreApplication* application = QCoreApplication::instance();
    application->installEventFilter(new FirstPaintWatch(application));
}

}  // namespace quilmar
