/*
 * Picks a picture for the question and previews the selected one in a TPicturePanel beside a list
 * that narrows while something is selected. After Done, a timer emits imagePreviewRequested once
 * its interval has passed, and the handler stops the timer so it fires once.
 */
#include "authoring/ui/TfrmBrowseImage.h"

#include "testing/QuestionPicture.h"
#include "testing/ui/TPicturePanel.h"

#include <QListView>
#include <QTimer>

namespace quilmar {
namespace {

const TAttachmentPicker::Texts kTexts = {
    "frmBrowseImage",
    QStringLiteral("Выберете изображение"),
    QStringLiteral("Выберете изображение из списка. Файлы изображений могут находиться в "
                   "каталоге с тестом по относительному пути или в другом каталоге по "
                   "абсолютному пути"),
    QStringLiteral("Укажите директорию, где находятся файлы изображений для теста."),
    "cEditImagePath",
    "cListImage",
};

}  // namespace

TfrmBrowseImage::TfrmBrowseImage(TTheme& theme, PromptService& prompts, QWidget* parent)
    : TAttachmentPicker(kTexts, theme, prompts, parent) {
    setTypeNote(QStringLiteral(
        "* Файлы изображений (.jpg; .tga; .bmp; .png; .tif; .gif; .psd; .pcx и др.)"));
    cPanelImage_ = new TPicturePanel(theme, this);
    cTimerShowImage_ = new QTimer(this);
    cTimerShowImage_->setObjectName(QStringLiteral("cTimerShowImage"));
    cTimerShowImage_->setInterval(kShowImageDelayMs);
    connect(cTimerShowImage_, &QTimer::timeout, this, &TfrmBrowseImage::showImageTimerFired);
}

std::optional<QString> TfrmBrowseImage::choose(const AttachmentRequest& request) {
    return run(request, PickerFiles::Pictures);
}

void TfrmBrowseImage::showImageTimerFired() {
    // Stopped first so each start gives one signal, not one every 100 ms.
    cTimerShowImage_->stop();
    emit imagePreviewRequested();
}

void TfrmBrowseImage::selectionShown() {
    const std::optional<QString> path = selectedPath();
    // The list narrows to make room for the preview only while a path is selected and widens again
    // when none is.
    list().resize(path ? kNarrowListWidth : kWideListWidth, kListHeight);
    if (!path) {
        cPanelImage_->clear();
        return;
    }
    cPanelImage_->showPicture(ResolveQuestionPicture(*path, true));
    // The picture is fitted into the preview rectangle beside the narrowed list.
    cPanelImage_->fitInto(kPreview);
}

// start() restarts a running timer, so two Dones within the interval give only one signal.
void TfrmBrowseImage::finishedWithDone() { cTimerShowImage_->start(); }

// With the list empty, selectionShown finds no path, so it widens the list and clears the preview.
void TfrmBrowseImage::listCleared() { selectionShown(); }

}  // namespace quilmar
