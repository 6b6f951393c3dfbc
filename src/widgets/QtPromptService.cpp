#include "widgets/QtPromptService.h"

#include <QApplication>
#include <QDesktopServices>
#include <QMessageBox>

namespace quilmar {
namespace {

QMessageBox::Icon toQtIcon(PromptIcon icon) {
    switch (icon) {
        case PromptIcon::Error:
            return QMessageBox::Critical;
        case PromptIcon::Warning:
            return QMessageBox::Warning;
        case PromptIcon::Information:
            return QMessageBox::Information;
        case PromptIcon::Question:
            return QMessageBox::Question;
    }
    return QMessageBox::NoIcon;
}

QMessageBox::StandardButtons toQtButtons(PromptButtons buttons) {
    switch (buttons) {
        case PromptButtons::Ok:
            return QMessageBox::Ok;
        case PromptButtons::OkCancel:
            return QMessageBox::Ok | QMessageBox::Cancel;
        case PromptButtons::YesNo:
            return QMessageBox::Yes | QMessageBox::No;
        case PromptButtons::YesNoCancel:
            return QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
    }
    return QMessageBox::Ok;
}

// Closing the box with Escape or the title bar means the most cautious answer offered.
PromptAnswer fromQtButton(QMessageBox::StandardButton button, PromptButtons offered) {
    switch (button) {
        case QMessageBox::Ok:
            return PromptAnswer::Ok;
        case QMessageBox::Yes:
            return PromptAnswer::Yes;
        case QMessageBox::No:
            return PromptAnswer::No;
        case QMessageBox::Cancel:
            return PromptAnswer::Cancel;
        default:
            break;
    }
    switch (offered) {
        case PromptButtons::Ok:
            return PromptAnswer::Ok;
        case PromptButtons::YesNo:
            return PromptAnswer::No;
        case PromptButtons::OkCancel:
        case PromptButtons::YesNoCancel:
            return PromptAnswer::Cancel;
    }
    return PromptAnswer::Cancel;
}

// Messages separate their parts with a carriage return, which a Qt label does not break on.
QString withDisplayLineBreaks(QString text) {
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return text;
}

}  // namespace

QtPromptService::QtPromptService(QString caption) : caption_(std::move(caption)) {}

PromptAnswer QtPromptService::showMessage(PromptIcon icon, const QString& text,
                                          PromptButtons buttons) {
    QMessageBox box(toQtIcon(icon), caption_, withDisplayLineBreaks(text), toQtButtons(buttons),
                    QApplication::activeWindow());
    const auto clicked = static_cast<QMessageBox::StandardButton>(box.exec());
    return fromQtButton(clicked, buttons);
}

void QtPromptService::openExternally(const QUrl& url) { QDesktopServices::openUrl(url); }

}  // namespace quilmar
