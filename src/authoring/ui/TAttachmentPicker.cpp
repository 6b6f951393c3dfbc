/*
 * A modal dialog for choosing a file to attach from a folder. run stores the request and the file
 * kinds, clears any earlier choice, shows the start folder and blocks in exec. It then returns
 * what done left in chosen_, or nothing after a cancel. showFolder lists the folder through
 * ListPickerFolder and preselects the request's current name when the listing finds it. Hiding the
 * dialog empties the list model and calls listCleared, so a second run starts from a fresh
 * listing.
 */
#include "authoring/ui/TAttachmentPicker.h"

#include "authoring/ui/DialogControls.h"
#include "widgets/PromptService.h"
#include "widgets/Theme.h"
#include "widgets/ThemeFolder.h"
#include "widgets/WindowPlacement.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QStringListModel>

namespace quilmar {
namespace {

constexpr QRect kTopText(8, 8, 489, 30);
constexpr QRect kFolderCaption(8, 40, 200, 15);
constexpr QRect kFileCount(297, 40, 200, 15);
constexpr QRect kFolderField(8, 56, 457, 21);
constexpr QPoint kFolderButton(472, 58);
constexpr QPoint kDoneButton(8, 281);
constexpr QPoint kCancelButton(397, 281);
constexpr QRect kTypeNote(116, 278, 273, 30);

QLabel* addLabel(QWidget* parent, const char* objectName, const QString& text,
                 const QRect& geometry) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(QString::fromLatin1(objectName));
    label->setGeometry(geometry);
    label->setWordWrap(true);
    return label;
}

}  // namespace

TAttachmentPicker::TAttachmentPicker(const Texts& texts, TTheme& theme, PromptService& prompts,
                                     QWidget* parent)
    : QDialog(parent), prompts_(prompts), folderChooserTitle_(texts.folderChooserTitle) {
    setObjectName(QString::fromLatin1(texts.objectName));
    setWindowTitle(texts.caption);
    setModal(true);
    setFixedSize(kClientSize);
    createControls(texts, theme.folder());
    // The window is registered with the theme only after every control exists.
    theme.registerWindow(this);
}

// The base class deletes the list after the picker is gone; its selection must not reach
// the picker then.
TAttachmentPicker::~TAttachmentPicker() { list_->selectionModel()->disconnect(this); }

void TAttachmentPicker::createControls(const Texts& texts, const ThemeFolder& pictures) {
    addLabel(this, "cLabelTop", texts.topText, kTopText);
    QLabel* folderCaption =
        addLabel(this, "cLabelText1", QStringLiteral("Текущий каталог:"), kFolderCaption);
    // The count label is filled on each showFolder.
    cLabelFileCount_ = addLabel(this, "cLabelFileCount", QString(), kFileCount);
    cLabelFileCount_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

    folderField_ = new QLineEdit(this);
    folderField_->setObjectName(QString::fromLatin1(texts.folderFieldName));
    // The field is read-only, so the listed folder changes only through chooseFolder or run.
    folderField_->setReadOnly(true);
    folderField_->setGeometry(kFolderField);
    // Assistive technology names the field by its caption.
    folderCaption->setBuddy(folderField_);
    SetThemeRole(folderField_, ThemeRole::TextBox);
    connect(AddDialogButton(this, pictures, "browse_m", "cImageBrowse", kFolderButton),
            &TPictureButton::clicked, this, &TAttachmentPicker::chooseFolder);

    // A model and a view of uniform rows, so that a folder of many thousand files lists at once.
    names_ = new QStringListModel(this);
    list_ = new QListView(this);
    list_->setObjectName(QString::fromLatin1(texts.listName));
    list_->setAccessibleName(QStringLiteral("Файлы каталога"));
    list_->setModel(names_);
    list_->setUniformItemSizes(true);
    // With single selection, selectedPath can take the first selected index as the choice.
    list_->setSelectionMode(QAbstractItemView::SingleSelection);
    list_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list_->setGeometry(kListLeft, kListTop, kWideListWidth, kListHeight);
    SetThemeRole(list_, ThemeRole::TextBox);
    connect(list_->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            [this] { selectionShown(); });
    // A double click picks the file just as the Done button does.
    connect(list_, &QListView::doubleClicked, this, [this] { done(); });

    cLabelFileType_ = addLabel(this, "cLabelFileType", QString(), kTypeNote);
    cLabelFileType_->setAlignment(Qt::AlignCenter);
    connect(AddDialogButton(this, pictures, "done_s", "cImageDone", kDoneButton),
            &TPictureButton::clicked, this, [this] { done(); });
    connect(AddDialogButton(this, pictures, "cansel_s", "cImageCancel", kCancelButton),
            &TPictureButton::clicked, this, &TAttachmentPicker::cancel);
}

std::optional<QString> TAttachmentPicker::run(const AttachmentRequest& request, PickerFiles files) {
    request_ = request;
    files_ = files;
    // A cancel, or closing the window, leaves chosen_ empty, so run then returns nothing.
    chosen_.reset();
    showFolder(request.startFolder);
    exec();
    return chosen_;
}

void TAttachmentPicker::setTypeNote(const QString& text) { cLabelFileType_->setText(text); }

std::optional<QString> TAttachmentPicker::selectedPath() const {
    const QModelIndexList selected = list_->selectionModel()->selectedIndexes();
    if (selected.isEmpty()) {
        return std::nullopt;
    }
    // The path is the field's text followed directly by the name; no separator is inserted here.
    return folderField_->text() + selected.constFirst().data().toString();
}

void TAttachmentPicker::done() {
    const std::optional<QString> path = selectedPath();
    // chosen_ is computed before accept because accept hides the dialog, and hideEvent empties the
    // list, so selectedPath would find nothing afterwards. When nothing is selected, the request's
    // current name is kept.
    chosen_ = path ? StoredAttachmentName(*path, request_.testFolder) : request_.currentName;
    accept();
    finishedWithDone();
}

void TAttachmentPicker::cancel() { reject(); }

void TAttachmentPicker::chooseFolder() {
    const std::optional<QString> folder =
        prompts_.chooseFolder({folderChooserTitle_, folderField_->text()});
    if (folder) {
        showFolder(*folder);
    }
}

void TAttachmentPicker::showFolder(const QString& folder) {
    folderField_->setText(NormalisePickerFolder(folder));
    const PickerListing listing =
        ListPickerFolder(folderField_->text(), files_, request_.currentName);
    names_->setStringList(listing.names);
    cLabelFileCount_->setText(QStringLiteral("Всего файлов: %1").arg(listing.names.size()));
    // When no entry is preselected, selectionShown is called directly so the display matches the
    // empty selection.
    if (listing.selected < 0) {
        selectionShown();
        return;
    }
    // Selecting tells selectionShown.
    const QModelIndex selected = names_->index(listing.selected);
    list_->setCurrentIndex(selected);
    list_->scrollTo(selected);
}

void TAttachmentPicker::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Centring runs after the base class has shown the window, over the parent when there is one.
    CentreWindow(*this, parentWidget());
    // The list gets the focus so the arrow keys and Enter act on it at once.
    list_->setFocus();
}

void TAttachmentPicker::hideEvent(QHideEvent* event) {
    QDialog::hideEvent(event);
    names_->setStringList({});
    listCleared();
}

void TAttachmentPicker::keyPressEvent(QKeyEvent* event) {
    // Enter finishes the dialog even with nothing selected, which keeps the current name.
    if (IsEnterKey(*event)) {
        done();
        return;
    }
    QDialog::keyPressEvent(event);
}

}  // namespace quilmar
