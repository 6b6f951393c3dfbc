#pragma once

#include "authoring/QuestionForms.h"
#include "authoring/QuestionParametersForm.h"
#include "content/Markup.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace quilmar {

// Which files a picker lists, by their extension compared with letter case: pictures
// (".jpg", ".jpeg", ".jp2", ".j2c", ".j2k", ".tga", ".bmp", ".png", ".tif", ".tiff"), any
// file, or text (".txt", ".htm").
enum class PickerFiles { Pictures, AnyFile, Text };

// What the file picker lists for an attachment box of the question parameters: any file for
// the attached file, texts for the attached text file.
PickerFiles PickerFilesFor(AttachmentBox box);

// A picker lists at most this many files, so that no folder can exhaust the memory.
inline constexpr int kMaxPickerFiles = 100000;

// The folder as the picker shows and lists it: doubled separators made single, the system's
// separators, ending with a separator. Both "\" and "/" count as separators.
QString NormalisePickerFolder(const QString& folder);

// The file-name part of a stored name: after its last "\" or "/".
QString StoredFileName(const QString& storedName);

bool PickerListsFile(PickerFiles files, const QString& fileName);

// The files of a folder a picker offers, in the order the file system gives them (no
// directories), and the one named like the field's current file, or -1. A folder that
// does not exist or cannot be read lists nothing.
struct PickerListing {
    QStringList names;
    int selected = -1;
};
PickerListing ListPickerFolder(const QString& folder, PickerFiles files,
                               const QString& currentName);

// The folder of the test open in the editor, with the system's separators and ending with a
// separator; empty for a test never saved.
QString TestFolderOf(const QString& editorFile);

// What a picker writes into its field for a chosen file: the path below the test folder when
// the file lies inside it, else the full path.
QString StoredAttachmentName(const QString& chosenPath, const QString& testFolder);

// Where a picker starts for the name in its field: the folder of that name below the editor's
// remembered file-dialog folder when such a file exists, else the folder of the name itself
// when it is a full path of an existing file, else the test's folder (empty for a test never
// saved).
QString PickerStartFolder(const QString& dialogFolder, const QString& fieldText,
                          const QString& editorFile);

// What the editor hands to a picker for one of its fields.
struct AttachmentRequest {
    QString startFolder;
    QString currentName;
    QString testFolder;

    bool operator==(const AttachmentRequest&) const = default;
};
AttachmentRequest MakeAttachmentRequest(const QString& dialogFolder, const QString& fieldText,
                                        const QString& editorFile);

// The field the answer text dialog edits: answer field N (1 to 5) of the kind's answer form,
// or, for matching, right-hand field N - 5 (6 to 10).
enum class AnswerColumn { Answer, Variant };
struct AnswerFieldTarget {
    EditFrame frame = EditFrame::Single;
    AnswerColumn column = AnswerColumn::Answer;
    int row = 1;

    bool operator==(const AnswerFieldTarget&) const = default;
};
// Nothing for kinds without answer fields and for numbers the kind's form does not have.
std::optional<AnswerFieldTarget> AnswerDialogTarget(QuestionKind kind, int answerField);

// The dialog's text as the one-line answer field takes it: each line break (pasted text may
// bring some) becomes a blank, since an answer is one line of the test file.
QString OneLineAnswer(const QString& typedText);

}  // namespace quilmar
