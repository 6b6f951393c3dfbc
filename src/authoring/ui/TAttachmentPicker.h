#pragma once

#include "authoring/AttachmentPicking.h"

#include <QDialog>

#include <optional>

class QLabel;
class QLineEdit;
class QListView;
class QStringListModel;

namespace quilmar {

class PromptService;
class TPictureButton;
class TTheme;
class ThemeFolder;

// What the image and file pickers share: a folder shown in a read-only field with a button
// for the folder chooser, the count and the list of the folder's files of one kind, the type
// line and Done/Cancel. Enter in the list or the folder field is Done, Escape is Cancel, a
// double click on a file is Done; closing in any way empties the list.
class TAttachmentPicker : public QDialog {
    Q_OBJECT

public:
    // The picker's own texts and the object names of its folder field and list.
    struct Texts {
        const char* objectName;
        QString caption;
        QString topText;
        QString folderChooserTitle;
        const char* folderFieldName;
        const char* listName;
    };

    ~TAttachmentPicker() override;

    // Done: the chosen file, stored relative to the test folder when inside it; with no file
    // selected the field's current name unchanged.
    void done();
    void cancel();

protected:
    static constexpr QSize kClientSize{505, 312};
    static constexpr int kListLeft = 8;
    static constexpr int kListTop = 80;
    static constexpr int kListHeight = 193;
    static constexpr int kWideListWidth = 490;

    TAttachmentPicker(const Texts& texts, TTheme& theme, PromptService& prompts, QWidget* parent);

    // Lists the request's start folder and shows the picker modally; the name for the field,
    // or nothing after Cancel.
    std::optional<QString> run(const AttachmentRequest& request, PickerFiles files);

    void setTypeNote(const QString& text);
    QListView& list() const { return *list_; }
    // The full path of the selected file, or nothing.
    std::optional<QString> selectedPath() const;

    // After each listing and each change of the selection.
    virtual void selectionShown() {}
    // When the picker closes with Done, after the result is taken.
    virtual void finishedWithDone() {}
    // When the picker closes in any way, after the list is emptied.
    virtual void listCleared() {}

    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void createControls(const Texts& texts, const ThemeFolder& pictures);
    void chooseFolder();
    void showFolder(const QString& folder);

    PromptService& prompts_;
    QString folderChooserTitle_;
    AttachmentRequest request_;
    PickerFiles files_ = PickerFiles::AnyFile;
    std::optional<QString> chosen_;

    QLineEdit* folderField_ = nullptr;
    QLabel* cLabelFileCount_ = nullptr;
    QStringListModel* names_ = nullptr;
    QListView* list_ = nullptr;
    QLabel* cLabelFileType_ = nullptr;
};

}  // namespace quilmar
