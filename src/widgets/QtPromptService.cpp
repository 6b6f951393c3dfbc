#include "widgets/QtPromptService.h"

#include <QApplication>
#include <QDesktopServices>
#include <QFileDialog>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QLineEdit>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QTranslator>

namespace quilmar {

void InstallDialogTranslation(QApplication& application, QTranslator& translator) {
    if (translator.load(QStringLiteral("qtbase_ru"),
                        QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        application.installTranslator(&translator);
    }
}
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

// The dialog lists a filter under its caption alone; the patterns follow in the last
// parentheses, where the dialog reads them.
QString dialogFilter(const FileFilter& filter) {
    return filter.caption + QStringLiteral(" (") + filter.patterns.join(u' ') + u')';
}

QStringList dialogFilters(const QList<FileFilter>& filters) {
    QStringList result;
    for (const FileFilter& filter : filters) {
        result.append(dialogFilter(filter));
    }
    return result;
}

QString withExtension(const QString& fileName, const QString& extension) {
    const QString suffix = QFileInfo(fileName).suffix();
    const QString stem = suffix.isEmpty() ? fileName : fileName.chopped(suffix.size() + 1);
    return stem + u'.' + extension;
}

// The dialog names the chosen filter as it lists it, with or without its patterns.
qsizetype chosenFilter(const QFileDialog& dialog, const QList<FileFilter>& filters) {
    const QString chosen = dialog.selectedNameFilter();
    for (qsizetype index = 0; index < filters.size(); ++index) {
        if (chosen == filters[index].caption || chosen == dialogFilter(filters[index])) {
            return index;
        }
    }
    return -1;
}

// The name typed so far takes the extension of the chosen filter, as the user would expect
// of a save dialog; a name without an extension gets one.
void retypeExtension(QFileDialog& dialog, const QString& extension) {
    auto* nameEdit = dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    if (nameEdit == nullptr || nameEdit->text().isEmpty() || extension.isEmpty()) {
        return;
    }
    nameEdit->setText(withExtension(nameEdit->text(), extension));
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

std::optional<SaveFileChoice> QtPromptService::chooseSaveFile(const SaveFileRequest& request) {
    // Qt's own dialog, as only it lets the typed name follow the chosen filter.
    QFileDialog dialog(QApplication::activeWindow());
    dialog.setOptions(QFileDialog::DontUseNativeDialog | QFileDialog::DontConfirmOverwrite |
                      QFileDialog::HideNameFilterDetails);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setNameFilters(dialogFilters(request.filters));
    if (!request.folder.isEmpty()) {
        dialog.setDirectory(request.folder);
    }
    dialog.selectFile(request.fileName);
    QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog, [&dialog, &request] {
        const qsizetype index = chosenFilter(dialog, request.filters);
        if (index >= 0) {
            retypeExtension(dialog, request.filters[index].extension);
        }
    });
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
        return std::nullopt;
    }
    const qsizetype index = chosenFilter(dialog, request.filters);
    return SaveFileChoice{dialog.selectedFiles().constFirst(), static_cast<int>(qMax(index, 0))};
}

std::optional<QString> QtPromptService::chooseOpenFile(const OpenFileRequest& request) {
    QFileDialog dialog(QApplication::activeWindow());
    dialog.setOptions(QFileDialog::DontUseNativeDialog | QFileDialog::HideNameFilterDetails);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setNameFilters(dialogFilters(request.filters));
    if (!request.folder.isEmpty()) {
        dialog.setDirectory(request.folder);
    }
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
        return std::nullopt;
    }
    return dialog.selectedFiles().constFirst();
}

std::optional<QString> QtPromptService::chooseFolder(const FolderRequest& request) {
    // Qt's own dialog, which always has a box to type the folder into.
    QFileDialog dialog(QApplication::activeWindow(), request.title, request.folder);
    dialog.setOptions(QFileDialog::DontUseNativeDialog | QFileDialog::ShowDirsOnly);
    dialog.setFileMode(QFileDialog::Directory);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
        return std::nullopt;
    }
    return dialog.selectedFiles().constFirst();
}

bool QtPromptService::choosePrinter(QPrinter& printer) {
    QPrintDialog dialog(&printer, QApplication::activeWindow());
    // Every page is printed, so the dialog offers no page range.
    dialog.setOptions(QAbstractPrintDialog::PrintToFile | QAbstractPrintDialog::PrintShowPageSize |
                      QAbstractPrintDialog::PrintCollateCopies);
    return dialog.exec() == QDialog::Accepted;
}

}  // namespace quilmar
