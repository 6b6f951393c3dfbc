/*
 * Builds the question parameters dialog as widgets at fixed positions and moves a question's
 * parameters between those widgets and QuestionParameterFields. The constructor lays out the
 * sections from top to bottom. Each create or add helper takes the current top and returns where
 * the next part starts, so adding a row shifts everything after it. prepare clears the last
 * result, records the test folder and fills the widgets through showFields. doneClicked reads them
 * back through fields, checks them with UnwritableQuestionParameter, and only then stores result_
 * and accepts.
 */
#include "authoring/ui/TfrmSettingsQuest.h"

#include "base/Cp1251.h"
#include "testing/QuestionAttachments.h"
#include "widgets/PictureButton.h"
#include "widgets/PictureCheck.h"
#include "widgets/PromptService.h"

#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>

#include <algorithm>

namespace quilmar {
namespace {

constexpr int kClientWidth = 624;
constexpr int kMargin = 8;
// 608 pixels: the client width less one margin on each side; headings, footnotes and the footer
// span this width.
constexpr int kInnerWidth = kClientWidth - 2 * kMargin;
// 616, the right edge at which every row's box, browse button or footnote ends.
constexpr int kRight = kClientWidth - kMargin;
constexpr int kFirstSectionTop = 30;
// A section: its heading, a line under it, then its rows.
constexpr int kHeadingLineHeight = 18;
constexpr int kLineBelowHeading = 19;
constexpr int kRowsBelowHeading = 26;
constexpr int kSectionGap = 10;
// A row: the label at the left, the box at the right.
constexpr int kRowHeight = 22;
constexpr int kRowStep = 26;
constexpr int kLabelWidth = 300;
constexpr int kBoxLeft = 316;
// The browse button fills the last 25 pixels before kRight, and its box stops kGap short of it.
constexpr QSize kBrowseSize(25, 21);
constexpr int kGap = 6;
constexpr int kMemoHeight = 46;
// Radio rows leave room for a footnote of two lines.
constexpr int kRadioRowStep = 32;
constexpr int kRadioHeight = 28;
// The marker picture, its spacing and a margin; sized here, as the theme comes later.
constexpr int kRadioMarkerWidth = 16 + 6 + 4;
constexpr int kFootnoteWidth = 170;
constexpr int kFootnoteHeight = 18;

const QString kYes = QStringLiteral("Да");
const QString kNo = QStringLiteral("Нет");

// A relative name is the test folder's; for a test never saved only a full path names a file.
bool attachedFileExists(const QString& testFolder, const QByteArray& name) {
    // An unsaved test gets an empty prefix; otherwise the folder as QDir holds it is followed by
    // one '/'.
    const QString folder = testFolder.isEmpty() ? QString() : QDir(testFolder).path() + '/';
    const QFileInfo file(ResolveTestPath(folder, name));
    // Both must hold: a name that resolves only to a relative path counts as absent whatever the
    // working directory contains, and a folder of that name is not a file.
    return file.isAbsolute() && file.isFile();
}

}  // namespace

TfrmSettingsQuest::TfrmSettingsQuest(TTheme& theme, PromptService& prompts, QWidget* parent)
    : TParameterDialog(theme, QStringLiteral("Параметры вопроса"),
                       QStringLiteral("Параметры текущего вопроса"), kClientWidth, parent),
      prompts_(prompts) {
    setObjectName(QStringLiteral("frmSettingsQuest"));
    // Each section starts where the previous one returned; with kFirstSectionTop at 30 the first
    // heading's rows begin at 56 (30 + 26).
    int top = createAttachmentSection(kFirstSectionTop);
    top = createLayoutSection(top);
    top = createCaptionSections(top);
    top = createAnswerSection(top);
    createFooter(top);
    // Called after every browse button exists, so all of them start disabled until a picker is
    // given.
    setAttachmentPicker(nullptr);
}

void TfrmSettingsQuest::setAttachmentPicker(AttachmentPicker picker) {
    picker_ = std::move(picker);
    for (TPictureButton* button : browseButtons_) {
        // The enabled state tracks only whether a picker is present; browse checks the picker
        // again before calling it.
        button->setEnabled(picker_ != nullptr);
    }
}

int TfrmSettingsQuest::addHeading(int top, const char* name, const QString& text, int lines) {
    QLabel* heading =
        addNote(name, text, QRect(kMargin, top, kInnerWidth, kHeadingLineHeight * lines));
    makeBold(*heading);
    // A heading of two lines pushes its line and its rows down by 18; for top 30 and two lines the
    // line sits at 67 and the rows start at 74.
    const int extraLines = kHeadingLineHeight * (lines - 1);
    // The line's object name is the heading's with cLabel replaced by cShape, so cLabelSectionAll
    // gives cShapeSectionAll.
    const QByteArray lineName = QByteArray(name).replace("cLabel", "cShape");
    addSectionLine(lineName.constData(), top + extraLines + kLineBelowHeading);
    return top + extraLines + kRowsBelowHeading;
}

QLineEdit* TfrmSettingsQuest::addRowBox(int top, const char* labelName, const QString& label,
                                        const char* boxName, int boxRight) {
    QLabel* caption = addNote(labelName, label, QRect(kMargin, top, kLabelWidth, kRowHeight));
    QLineEdit* box = addLineEdit(boxName, QRect(kBoxLeft, top, boxRight - kBoxLeft, kRowHeight));
    // Assistive technology names the box by its caption.
    caption->setBuddy(box);
    return box;
}

QLineEdit* TfrmSettingsQuest::addAttachmentRow(int top, AttachmentBox box,
                                               const AttachmentRowNames& names,
                                               const QString& label) {
    QLineEdit* field =
        addRowBox(top, names.label, label, names.box, kRight - kBrowseSize.width() - kGap);
    auto* button = new TPictureButton(folder(), QStringLiteral("browsetext_m"), this);
    button->setObjectName(QString::fromLatin1(names.button));
    // The button spans x 591 to 616 and shares the row's top.
    button->setGeometry(QRect(QPoint(kRight - kBrowseSize.width(), top), kBrowseSize));
    // The lambda captures which box the button belongs to, so one browse method serves both rows.
    connect(button, &TPictureButton::clicked, this, [this, box] { browse(box); });
    // Kept so that setAttachmentPicker can enable or disable every browse button together.
    browseButtons_.push_back(button);
    return field;
}

int TfrmSettingsQuest::createAttachmentSection(int top) {
    top = addHeading(top, "cLabelSectionAll", QStringLiteral("Для всех типов вопросов"));
    cEditFileOther_ = addAttachmentRow(
        top, AttachmentBox::AnyFile, {"cLabelFileOther", "cEditFileOther", "cImageBrowseFileOther"},
        QStringLiteral("Прикрепленный файл любого формата:"));
    top += kRowStep;
    cEditFileText_ = addAttachmentRow(top, AttachmentBox::TextFile,
                                      {"cLabelFileText", "cEditFileText", "cImageBrowseFileText"},
                                      QStringLiteral("Прикрепленный текстовый или HTML-файл:"));
    top += kRowStep;
    // The memo and its caption share one top; the memo is kMemoHeight tall while the caption keeps
    // one row's height.
    cMemoText_ = addMemo("cMemoText", QRect(kBoxLeft, top, kRight - kBoxLeft, kMemoHeight));
    addNote("cLabelText", QStringLiteral("Прикрепленный текст (вместо текстового файла):"),
            QRect(kMargin, top, kLabelWidth, kRowHeight))
        ->setBuddy(cMemoText_);
    // The next section starts below the 46-pixel memo plus the section gap.
    return top + kMemoHeight + kSectionGap;
}

void TfrmSettingsQuest::addRadioPair(int top, const RadioRow& row) {
    addNote(row.labelName, row.label, QRect(kMargin, top, kLabelWidth, kRadioHeight));
    std::array<TPictureCheck*, 2> buttons{};
    int left = kBoxLeft;
    for (std::size_t index = 0; index < buttons.size(); ++index) {
        auto* button =
            new TPictureCheck(folder(), QStringLiteral("radiobutton"),
                              TPictureCheck::Kind::RadioButton, row.captions[index], this);
        // names holds picture and caption names in pairs, so index 0 takes names 0 and 1, and
        // index 1 takes names 2 and 3.
        button->setObjectName(QString::fromLatin1(row.names[2 * index]));
        button->captionLabel()->setObjectName(QString::fromLatin1(row.names[2 * index + 1]));
        // With wrapping off, the width measured below is what the caption needs on a single line.
        button->captionLabel()->setWordWrap(false);
        // Each button is the marker room plus its caption's width; a caption 50 pixels wide gives
        // 26 + 50 = 76, and the next button starts 12 pixels after it.
        const int width =
            kRadioMarkerWidth +
            button->captionLabel()->fontMetrics().horizontalAdvance(row.captions[index]);
        button->setGeometry(left, top, width, kRadioHeight);
        left += width + 2 * kGap;
        buttons[index] = button;
    }
    // Either button, or its caption, sets itself on and its partner off.
    for (std::size_t index = 0; index < buttons.size(); ++index) {
        // 1 - index picks the other button of the pair: index 0 gets 1 and index 1 gets 0.
        TPictureCheck* partner = buttons[1 - index];
        // The partner is the connection's context object, so the connection ends when the partner
        // is destroyed.
        connect(buttons[index], &TPictureCheck::clicked, partner,
                [partner] { partner->setChecked(false); });
    }
    // The pointer to member lets fields and showFields read and write each pair's setting without
    // naming it.
    radioPairs_.push_back({buttons[0], buttons[1], row.choice});
    if (row.footnoteName != nullptr) {
        // The footnote starts at 446 (616 - 170) unless the buttons reach past that point; then it
        // starts after them and is narrower.
        const int footnoteLeft = std::max(left, kRight - kFootnoteWidth);
        addNote(row.footnoteName, row.footnote,
                QRect(footnoteLeft, top, kRight - footnoteLeft, kRadioHeight));
    }
}

int TfrmSettingsQuest::createLayoutSection(int top) {
    top = addHeading(top, "cLabelSectionLayout",
                     QStringLiteral("Для вопросов \"последовательность вариантов\" и "
                                    "\"сопоставление вариантов\""));
    addRadioPair(top,
                 {"cLabelRadioType",
                  QStringLiteral("Вариант отображения ответов [вариант 1]:"),
                  {"cImageRadioType1", "cLabelRadioType1", "cImageRadioType2", "cLabelRadioType2"},
                  {QStringLiteral("Вариант 1"), QStringLiteral("Вариант 2")},
                  &QuestionParameterFields::layout,
                  nullptr,
                  QString()});
    // The next section sits 42 pixels lower: one radio row of 32 plus the gap.
    return top + kRadioRowStep + kSectionGap;
}

int TfrmSettingsQuest::createCaptionSections(int top) {
    top = addHeading(top, "cLabelSectionFact",
                     QStringLiteral("Для вопроса \"истинность утверждения\""));
    cEditTrue_ =
        addRowBox(top, "cLabelTrue", QStringLiteral("Заголовок для варианта \"истина\" [\"Да\"]:"),
                  "cEditTrue", kRight);
    top += kRowStep;
    cEditFalse_ =
        addRowBox(top, "cLabelFalse", QStringLiteral("Заголовок для варианта \"ложь\" [\"Нет\"]:"),
                  "cEditFalse", kRight);
    top += kRowStep + kSectionGap;
    top =
        addHeading(top, "cLabelSectionRange", QStringLiteral("Для вопроса \"диапазон значений\""));
    cEditFrom_ =
        addRowBox(top, "cLabelFrom", QStringLiteral("Заголовок для начала диапазона [\"от\"]:"),
                  "cEditFrom", kRight);
    top += kRowStep;
    cEditTo_ = addRowBox(top, "cLabelTo", QStringLiteral("Заголовок для конца диапазона [\"до\"]:"),
                         "cEditTo", kRight);
    return top + kRowStep + kSectionGap;
}

int TfrmSettingsQuest::createAnswerSection(int top) {
    // This heading takes two lines, so its rows start 18 pixels lower than a one-line heading's
    // would.
    top = addHeading(top, "cLabelSectionAnswer",
                     QStringLiteral("Для вопросов \"ручной ввод ответа\", \"диапазон значений\", "
                                    "\"принадлежность к интервалу\" и \"истинность утверждения\""),
                     2);
    addRadioPair(top, {"cLabelRadioRegister",
                       QStringLiteral("Учитывать регистр символов ответа [нет]:"),
                       {"cImageRadioRegister1", "cLabelRadioRegister1", "cImageRadioRegister0",
                        "cLabelRadioRegister0"},
                       {kYes, kNo},
                       &QuestionParameterFields::caseSensitive,
                       "cLabelRegisterFootnote",
                       QStringLiteral("* кроме \"принадл. к инт.\" и \"ист. утв.\"")});
    top += kRadioRowStep;
    addRadioPair(top,
                 {"cLabelRadioSome",
                  QStringLiteral("Несколько верных вариантов ответа [нет]:"),
                  {"cImageRadioSome1", "cLabelRadioSome1", "cImageRadioSome0", "cLabelRadioSome0"},
                  {kYes, kNo},
                  &QuestionParameterFields::severalAnswers,
                  "cLabelSomeFootnote",
                  QStringLiteral("* кроме \"истинность утверждения\"")});
    top += kRadioRowStep;
    cMemoNote_ = addMemo("cMemoNote", QRect(kBoxLeft, top, kRight - kBoxLeft, kMemoHeight));
    addNote("cLabelNote",
            QStringLiteral("Примечание к вопросу (несколько - через точку с запятой):"),
            QRect(kMargin, top, kLabelWidth, kMemoHeight))
        ->setBuddy(cMemoNote_);
    return top + kMemoHeight + kSectionGap;
}

void TfrmSettingsQuest::createFooter(int top) {
    addSectionLine("cShapeFootnotes", top);
    top += kGap;
    addNote("cLabelFootnoteEmpty",
            QStringLiteral("* Если использование параметра не требуется - оставьте поле пустым"),
            QRect(kMargin, top, kInnerWidth, kFootnoteHeight));
    top += kFootnoteHeight;
    addNote("cLabelFootnoteDefault",
            QStringLiteral("** В квадратных скобках - вариант по умолчанию"),
            QRect(kMargin, top, kInnerWidth, kFootnoteHeight));
    // The dialog's buttons go below both footnotes and one more gap.
    top += kFootnoteHeight + kGap;
    addButtons(top);
}

QLineEdit* TfrmSettingsQuest::attachmentBox(AttachmentBox box) const {
    // Any value other than AnyFile selects the text file box.
    return box == AttachmentBox::AnyFile ? cEditFileOther_ : cEditFileText_;
}

void TfrmSettingsQuest::browse(AttachmentBox box) {
    if (!picker_) {
        return;
    }
    QLineEdit* field = attachmentBox(box);
    // The picker receives the box's current text as its starting point.
    const std::optional<QString> chosen = picker_(box, field->text());
    // An empty optional means no choice was made, and the box keeps its text.
    if (!chosen) {
        return;
    }
    field->setText(*chosen);
    // Focus returns to the filled box, and end(false) puts the cursor after the text without
    // selecting it, so a long path shows its end.
    field->setFocus();
    field->end(false);
}

std::optional<QuestionOptions> TfrmSettingsQuest::edit(const QuestionOptions& current,
                                                       const QString& testFolder) {
    // exec blocks until the dialog closes; only a successful doneClicked sets result_, so Cancel
    // returns the empty optional that prepare left.
    prepare(current, testFolder);
    exec();
    return result_;
}

void TfrmSettingsQuest::prepare(const QuestionOptions& current, const QString& testFolder) {
    // Clearing first stops a Done from an earlier showing being returned after this one is
    // cancelled.
    result_.reset();
    // Remembered for textFileExists, which both ShowQuestionParameters here and
    // UnwritableQuestionParameter in doneClicked consult.
    testFolder_ = testFolder;
    showFields(ShowQuestionParameters(
        current, [this](const QByteArray& name) { return textFileExists(name); }));
}

bool TfrmSettingsQuest::textFileExists(const QByteArray& name) const {
    return attachedFileExists(testFolder_, name);
}

void TfrmSettingsQuest::focusFirstBox() { cEditFileOther_->setFocus(); }

QuestionParameterFields TfrmSettingsQuest::fields() const {
    QuestionParameterFields fields;
    fields.attachedFile = boxText(*cEditFileOther_);
    fields.attachedTextFile = boxText(*cEditFileText_);
    fields.attachedText = memoText(*cMemoText_);
    fields.trueCaption = boxText(*cEditTrue_);
    fields.falseCaption = boxText(*cEditFalse_);
    fields.fromCaption = boxText(*cEditFrom_);
    fields.toCaption = boxText(*cEditTo_);
    fields.notes = memoText(*cMemoNote_);
    for (const RadioPair& pair : radioPairs_) {
        // If both buttons are checked, First wins; with neither checked the setting is Neither,
        // the state showFields produces for a Neither value.
        fields.*pair.choice = pair.first->isChecked()    ? PairChoice::First
                              : pair.second->isChecked() ? PairChoice::Second
                                                         : PairChoice::Neither;
    }
    return fields;
}

void TfrmSettingsQuest::showFields(const QuestionParameterFields& fields) {
    // Stored texts are converted with FromCp1251 before they are shown; memos go through
    // showMemoText.
    cEditFileOther_->setText(FromCp1251(fields.attachedFile));
    cEditFileText_->setText(FromCp1251(fields.attachedTextFile));
    showMemoText(*cMemoText_, fields.attachedText);
    cEditTrue_->setText(FromCp1251(fields.trueCaption));
    cEditFalse_->setText(FromCp1251(fields.falseCaption));
    cEditFrom_->setText(FromCp1251(fields.fromCaption));
    cEditTo_->setText(FromCp1251(fields.toCaption));
    showMemoText(*cMemoNote_, fields.notes);
    for (const RadioPair& pair : radioPairs_) {
        // Both buttons are set explicitly so that a check left from an earlier showing does not
        // carry over; Neither leaves both off.
        pair.first->setChecked(fields.*pair.choice == PairChoice::First);
        pair.second->setChecked(fields.*pair.choice == PairChoice::Second);
    }
}

void TfrmSettingsQuest::doneClicked() {
    const QuestionParameterFields typed = fields();
    // The check uses the same existence test as prepare, against the folder that prepare recorded.
    if (const std::optional<QString> unwritable = UnwritableQuestionParameter(
            typed, [this](const QByteArray& name) { return textFileExists(name); })) {
        // The warning is shown and the dialog stays open with the author's entries intact; result_
        // stays empty.
        prompts_.showMessage(PromptIcon::Warning, *unwritable);
        return;
    }
    // The stored options are built from the same fields that passed the check.
    result_ = StoreQuestionParameters(typed);
    accept();
}

}  // namespace quilmar
