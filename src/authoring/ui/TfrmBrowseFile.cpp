/*
 * Gives the general attachment picker the file picker's window name, texts and control names;
 * choose sets the type line for the box before running the picker with the box's file set.
 */
#include "authoring/ui/TfrmBrowseFile.h"

namespace quilmar {
namespace {

const TAttachmentPicker::Texts kTexts = {
    "frmBrowseFile",
    QStringLiteral("Выберете файл"),
    QStringLiteral("Выберете файл из списка. Файлы могут находиться в каталоге с тестом по "
                   "относительному пути или в другом каталоге по абсолютному пути"),
    QStringLiteral("Укажите директорию, где находятся прикрепляемые к вопросу файлы."),
    "cEditFilePath",
    "cListFile",
};

}  // namespace

TfrmBrowseFile::TfrmBrowseFile(TTheme& theme, PromptService& prompts, QWidget* parent)
    : TAttachmentPicker(kTexts, theme, prompts, parent) {}

std::optional<QString> TfrmBrowseFile::choose(AttachmentBox box, const AttachmentRequest& request) {
    // The type line is set on every call, since one dialog serves boxes of different kinds.
    setTypeNote(AttachmentTypeLine(box));
    return run(request, PickerFilesFor(box));
}

}  // namespace quilmar
