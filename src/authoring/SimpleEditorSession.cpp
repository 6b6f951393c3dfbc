/*
 * Holds the state of the simple question editor over a TestSlot and a container that it borrows by
 * reference: a list model of the questions, the question the form is editing, and the file the
 * test belongs to. Every change to the question list goes through a QuestionListModel method that
 * wraps it in the matching begin and end notifications, so attached views stay in step. store
 * checks the question text, its line and picture, and its answers before writing anything, then
 * replaces the selected row or appends one. select fills the form from a row, and moveUp and
 * moveDown keep the edited index on the same question.
 */
#include "authoring/SimpleEditorSession.h"

#include "authoring/FieldReadBack.h"
#include "authoring/SlotWriter.h"
#include "base/Cp1251.h"
#include "content/Markup.h"

namespace quilmar {
namespace {

constexpr char16_t kCaption[] = u"Редактор тестов (простой режим)";

// The question text after the tag; a line without one (which no loaded row has) is all text.
QByteArray questionTextOf(const QByteArray& questionLine) {
    const std::optional<QuestionTag> tag = ParseQuestionTag(questionLine);
    // Without a tag the offset is 0, so the whole line is the text.
    return questionLine.mid(tag ? tag->length : 0);
}

QuestionKind kindOf(const QByteArray& questionLine) {
    const std::optional<QuestionTag> tag = ParseQuestionTag(questionLine);
    // A line without a tag is treated as single choice.
    return tag ? tag->kind : QuestionKind::Single;
}

// The message for the question text or the picture name when the test file would read it
// back as something else.
std::optional<QString> unwritableQuestionField(const QByteArray& questionLine,
                                               const QByteArray& picture) {
    // The line is tested with its tag included; the picture is tested only when the line passes.
    if (std::optional<QString> reason = BlockFieldChange(BlockField::QuestionLine, questionLine)) {
        return UnwritableFieldMessage(QStringLiteral("Текст вопроса"), *reason);
    }
    if (std::optional<QString> reason = BlockFieldChange(BlockField::Picture, picture)) {
        return UnwritableFieldMessage(QStringLiteral("Изображение"), *reason);
    }
    return std::nullopt;
}

}  // namespace

QByteArray LoadedTitle(const QByteArrayList& slotLines) {
    // The title is the first slot line without its first and last character; "[Exam]" gives
    // "Exam", and a line shorter than two gives an empty title.
    if (slotLines.isEmpty() || slotLines.first().size() < 2) {
        return {};
    }
    return slotLines.first().mid(1, slotLines.first().size() - 2);
}

QuestionListModel::QuestionListModel(const TestSlot& slot, QObject* parent)
    : QAbstractListModel(parent), slot_(slot) {}

int QuestionListModel::rowCount(const QModelIndex& parent) const {
    // A flat list: any valid parent has no rows.
    return parent.isValid() ? 0 : static_cast<int>(slot_.Questions.size());
}

QVariant QuestionListModel::data(const QModelIndex& index, int role) const {
    if (role != Qt::DisplayRole || !checkIndex(index, CheckIndexOption::IndexIsValid)) {
        return {};
    }
    // The entry is cut to kLongestShownEntry bytes before conversion, so a long question shows
    // only its start.
    return FromCp1251(entry(index.row()).left(kLongestShownEntry));
}

QByteArray QuestionListModel::entry(int row) const {
    return QByteArray::number(entryNumber(row)) + ". " +
           questionTextOf(slot_.Questions.at(row).QuestionLine);
}

void QuestionListModel::replaceSlot(const std::function<void()>& change) {
    beginResetModel();
    change();
    endResetModel();
}

void QuestionListModel::appendQuestion(const std::function<void()>& change) {
    // The row is announced at the end, so change must append exactly one question there.
    const int row = rowCount();
    beginInsertRows(QModelIndex(), row, row);
    change();
    endInsertRows();
}

void QuestionListModel::questionChanged(int row) {
    emit dataChanged(index(row), index(row), {Qt::DisplayRole});
}

void QuestionListModel::removeQuestion(int row, const std::function<void()>& change) {
    beginRemoveRows(QModelIndex(), row, row);
    change();
    endRemoveRows();
    // Rows from the removed one onward are redrawn, since each entry starts with the number
    // entryNumber gives it.
    renumberFrom(row);
}

bool QuestionListModel::exchangeQuestions(int upper, const std::function<void()>& change) {
    // The upper row needs a row below it: with 3 rows, upper may be only 0 or 1.
    if (upper < 0 || upper + 1 >= rowCount()) {
        return false;
    }
    // The lower row moves above the upper one, so persistent indexes (a selection) follow it.
    beginMoveRows(QModelIndex(), upper + 1, upper + 1, QModelIndex(), upper);
    change();
    endMoveRows();
    // Both rows are redrawn, since their numbered entries change places.
    emit dataChanged(index(upper), index(upper + 1), {Qt::DisplayRole});
    return true;
}

void QuestionListModel::renumberFrom(int row) {
    if (row < rowCount()) {
        // When the last row was removed, row equals rowCount and nothing is emitted.
        emit dataChanged(index(row), index(rowCount() - 1), {Qt::DisplayRole});
    }
}

SimpleEditorSession::SimpleEditorSession(TestSlot& slot, RecordContainer& container,
                                         QString testsFolder)
    : slot_(slot),
      container_(container),
      file_(std::move(testsFolder), QString::fromUtf16(kCaption)),
      listModel_(slot) {}

int SimpleEditorSession::questionCount() const { return static_cast<int>(slot_.Questions.size()); }

const QString& SimpleEditorSession::editorFile() const { return file_.editorFile(); }

bool SimpleEditorSession::editorSaved() const { return file_.editorSaved(); }

void SimpleEditorSession::titleChanged() { testChanged(); }

void SimpleEditorSession::testParametersChanged() { testChanged(); }

TestHeader& SimpleEditorSession::header() { return slot_.Header; }

bool SimpleEditorSession::asksAboutTest() const {
    // The question is asked only for an unsaved test that has at least one question.
    return !file_.editorSaved() && questionCount() > 0;
}

void SimpleEditorSession::setQuestionOptions(const QByteArray& params, const QByteArray& notes) {
    currentParams_ = params;
    currentNotes_ = notes;
    questionEdited_ = true;
}

void SimpleEditorSession::newTest() {
    // The slot is cleared inside a model reset, so views drop every row at once.
    listModel_.replaceSlot([this] { slot_.ClearSlot(); });
    file_.reset();
    resetForm();
    currentKind_ = QuestionKind::Single;
}

SimpleEditorSession::OpenResult SimpleEditorSession::openTest(const QString& path) {
    rememberFolderOf(path);
    newTest();
    OpenResult result;
    // The load runs inside a reset, so the list shows the loaded questions as a whole.
    listModel_.replaceSlot([&] { result.load = LoadTest(path, slot_, container_); });
    if (result.load.fileKind == LoadedFileKind::Packed) {
        // The editor never takes attachments out of a packed test; it need not stay in memory.
        container_.close();
    }
    if (result.load.loaded) {
        // The title and the file are taken only from a load that succeeded.
        result.title = LoadedTitle(slot_.SlotLines);
        file_.attachFile(path);
    }
    return result;
}

void SimpleEditorSession::resetForm() {
    // An index of -1 makes the next store append rather than replace.
    editedIndex_ = -1;
    currentParams_.clear();
    currentNotes_.clear();
    questionEdited_ = false;
}

void SimpleEditorSession::chooseKind(QuestionKind kind) {
    // A new kind drops the edited index, parameters and notes, so the next store appends a new
    // question.
    resetForm();
    currentKind_ = kind;
}

void SimpleEditorSession::appendRow(const QByteArray& questionLine, const QuestionForm& form,
                                    const std::array<QByteArray, kMaxAnswers>& answers) {
    // The row is built by the slot's own calls: question line first, then picture, parameters,
    // notes and answers.
    slot_.AddQuestion(questionLine);
    slot_.SetPicture(form.picture);
    slot_.SetParams(form.params);
    slot_.SetNotes(form.notes);
    for (const QByteArray& answer : answers) {
        // The answers already carry their marks.
        slot_.AddAnswer(answer, false);
    }
}

SimpleEditorSession::StoreResult SimpleEditorSession::store(const QuestionForm& form) {
    StoreResult result;
    const QByteArray questionText = StoredQuestionText(form.questionText);
    // A text that is empty after collapsing is refused before any other check.
    if (questionText.isEmpty()) {
        result.failure = QStringLiteral("Необходимо указать текст вопроса.");
        return result;
    }
    const QByteArray questionLine = StoredQuestionTag(form.kind) + questionText;
    // The checks run in order (text, question line and picture, then answers), and nothing is
    // written until all of them pass.
    if (std::optional<QString> unwritable = unwritableQuestionField(questionLine, form.picture)) {
        result.failure = *unwritable;
        return result;
    }
    const FrameAnswers answers = StoreQuestion(form.kind, form.fields);
    if (!answers.answers) {
        result.failure = answers.failure;
        return result;
    }
    if (editingExisting()) {
        // The row is replaced in place, so its index and list position stay the same.
        slot_.Questions[editedIndex_] = {questionLine, *answers.answers, form.picture, form.params,
                                         form.notes};
        listModel_.questionChanged(editedIndex_);
        result.index = editedIndex_;
    } else {
        listModel_.appendQuestion([&] { appendRow(questionLine, form, *answers.answers); });
        // The appended row is the last, so its index is the count minus one.
        result.index = questionCount() - 1;
    }
    result.stored = true;
    // The form is reset after storing, so another store appends unless a row is selected again.
    resetForm();
    testChanged();
    return result;
}

QuestionForm SimpleEditorSession::select(int index) {
    const QuestionRow& row = slot_.Questions.at(index);
    QuestionForm form;
    form.kind = kindOf(row.QuestionLine);
    form.questionText = ShownQuestionText(questionTextOf(row.QuestionLine));
    form.picture = row.Picture;
    form.params = row.Params;
    form.notes = row.Notes;
    form.fields = ShowQuestion(form.kind, row);
    editedIndex_ = index;
    currentKind_ = form.kind;
    currentParams_ = row.Params;
    currentNotes_ = row.Notes;
    // Selecting is not an edit: the form starts unchanged and keeps the row's parameters and
    // notes.
    questionEdited_ = false;
    return form;
}

int SimpleEditorSession::remove(int index) {
    if (index < 0 || index >= questionCount()) {
        return -1;
    }
    listModel_.removeQuestion(index, [&] { slot_.Questions.removeAt(index); });
    testChanged();
    resetForm();
    // The result is the question that moved into the removed place, or -1 when the last row was
    // removed.
    return index < questionCount() ? index : -1;
}

// moveUp(i) is moveDown(i - 1), so index 0 gives false.
bool SimpleEditorSession::moveUp(int index) { return index > 0 && moveDown(index - 1); }

bool SimpleEditorSession::moveDown(int index) {
    if (!listModel_.exchangeQuestions(index,
                                      [&] { slot_.Questions.swapItemsAt(index, index + 1); })) {
        return false;
    }
    // The form still shows the same question, so a later store must find it where it went.
    if (editedIndex_ == index) {
        editedIndex_ = index + 1;
    } else if (editedIndex_ == index + 1) {
        editedIndex_ = index;
    }
    testChanged();
    return true;
}

void SimpleEditorSession::rememberFolderOf(const QString& path) { file_.rememberFolderOf(path); }

QString SimpleEditorSession::dialogFolder() const { return file_.dialogFolder(); }

QString SimpleEditorSession::proposedFileName(const QString& title) const {
    return file_.proposedFileName(title);
}

bool SimpleEditorSession::asksBeforeReplacing(const QString& path) const {
    return file_.asksBeforeReplacing(path);
}

bool SimpleEditorSession::save(const QString& path, const QByteArray& title,
                               const std::function<void(int questionsWritten)>& progress,
                               QString* errorText) {
    // The file is attached only after a write that succeeded; a failed save leaves the session's
    // file as it was.
    if (!WriteSlotAsTest(slot_, title, path, progress, errorText)) {
        return false;
    }
    file_.attachFile(path);
    return true;
}

QString SimpleEditorSession::caption() const { return file_.caption(); }

}  // namespace quilmar
