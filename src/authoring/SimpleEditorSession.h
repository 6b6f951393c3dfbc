#pragma once

#include "authoring/EditorFileState.h"
#include "authoring/QuestionForms.h"
#include "content/RecordContainer.h"
#include "content/TestLoader.h"
#include "content/TestSlot.h"

#include <QAbstractListModel>
#include <QByteArray>
#include <QByteArrayList>
#include <QString>

#include <functional>

namespace quilmar {

// The title of a loaded test: line 1 without its first and last character; a line too short
// for both gives no title.
QByteArray LoadedTitle(const QByteArrayList& slotLines);

// The question list as the form-based editor shows it: position, ". " and the question text
// as stored. Entries are computed when shown, so a test of any size costs no more than the
// rows on screen, and every entry always shows its current position (a subclass may number
// the entries otherwise).
class QuestionListModel : public QAbstractListModel {
    Q_OBJECT

public:
    explicit QuestionListModel(const TestSlot& slot, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

    // "N. " + the question line after its tag (Windows-1251 bytes). The list shows at most
    // kLongestShownEntry characters of it: no line of the list is wider.
    QByteArray entry(int row) const;
    static constexpr qsizetype kLongestShownEntry = 500;

protected:
    friend class SimpleEditorSession;

    // The N of a row's entry: its current position, 1-based.
    virtual int entryNumber(int row) const { return row + 1; }

    // The session changes the slot only inside these, so that views hear of every change
    // before and after it, as Qt's views need, and the entries after it show their new
    // positions.
    void replaceSlot(const std::function<void()>& change);
    void appendQuestion(const std::function<void()>& change);
    void questionChanged(int row);
    void removeQuestion(int row, const std::function<void()>& change);
    // Rows upper and upper + 1 exchange places; a selection follows its question. False, with
    // nothing changed, unless both rows exist.
    bool exchangeQuestions(int upper, const std::function<void()>& change);
    void renumberFrom(int row);

private:
    const TestSlot& slot_;
};

// What the question form holds: the kind, the question text as typed (lines separated by
// CR LF), the picture name, the question's parameters and notes, and the answer form.
struct QuestionForm {
    QuestionKind kind = QuestionKind::Single;
    QByteArray questionText;
    QByteArray picture;
    QByteArray params;
    QByteArray notes;
    FrameFields fields;

    bool operator==(const QuestionForm&) const = default;
};

// What the form-based editor knows and decides without its window: the test in its slot,
// the list, the file it came from, whether the test and the shown question are saved, and
// the store, remove, move and select commands over the slot.
class SimpleEditorSession {
public:
    // testsFolder: where the file dialogs start until one of them has been used.
    SimpleEditorSession(TestSlot& slot, RecordContainer& container, QString testsFolder);

    const TestSlot& slot() const { return slot_; }
    QuestionListModel& listModel() { return listModel_; }
    int questionCount() const;

    // The test and its file.
    const QString& editorFile() const;
    bool editorSaved() const;
    void titleChanged();
    void testParametersChanged();
    TestHeader& header();
    // Closing, New and Open ask about the test only when it has unsaved questions.
    bool asksAboutTest() const;

    // The question on the form.
    bool questionEdited() const { return questionEdited_; }
    void questionChanged() { questionEdited_ = true; }
    // EditedIndex: the row the question on the form was taken from, followed through moves;
    // -1 for a new question. Every store of the form goes there (or appends when -1), whatever
    // the list's selection or focus, so no other question is ever overwritten.
    int editedIndex() const { return editedIndex_; }
    bool editingExisting() const { return editedIndex_ >= 0; }
    QuestionKind currentKind() const { return currentKind_; }
    const QByteArray& currentParams() const { return currentParams_; }
    const QByteArray& currentNotes() const { return currentNotes_; }
    // Set by the question parameters dialog; the question counts as changed.
    void setQuestionOptions(const QByteArray& params, const QByteArray& notes);

    // An empty slot, no file, nothing to save, single choice on an empty form.
    void newTest();
    // Loads the test into the emptied slot; the title comes back as line 1 without its first
    // and last character.
    struct OpenResult {
        TestLoadResult load;
        QByteArray title;
    };
    OpenResult openTest(const QString& path);

    // No question taken from the list: params and notes emptied, nothing edited.
    void resetForm();
    // A kind chosen for a new question.
    void chooseKind(QuestionKind kind);

    // Stores the form (its kind, picture, params and notes; the window takes the last two
    // from currentParams and currentNotes) into the row at EditedIndex, or appends a row for a
    // new question. On failure (empty question text, the answer form's check, or a field the
    // test file would read back as something else) nothing changes and the message comes
    // back; on success the stored row's index comes back and the form is reset.
    struct StoreResult {
        bool stored = false;
        QString failure;
        int index = -1;
    };
    StoreResult store(const QuestionForm& form);

    // Takes the question at index (a row of the list) onto the form; it becomes EditedIndex.
    QuestionForm select(int index);
    // Removes the question and resets the form; the index of the question now to show, or -1
    // when none follows.
    int remove(int index);
    // Exchange with the neighbour; false (nothing done) at the top or the bottom or outside
    // the list. EditedIndex follows the question on the form.
    bool moveUp(int index);
    bool moveDown(int index);

    // Both file dialogs start where either of them was last used.
    void rememberFolderOf(const QString& path);
    QString dialogFolder() const;
    // The file the test came from, or the title made fit to be a file name + ".qlm".
    QString proposedFileName(const QString& title) const;
    // Saving onto another existing file than the test's own asks first.
    bool asksBeforeReplacing(const QString& path) const;
    // Writes the slot; on success the test is saved and belongs to that file.
    bool save(const QString& path, const QByteArray& title,
              const std::function<void(int questionsWritten)>& progress, QString* errorText);

    // "Редактор тестов (простой режим)", followed by " - " and the file name once there is one.
    QString caption() const;

private:
    void testChanged() { file_.changed(); }
    // A new row built as the slot's appenders build one.
    void appendRow(const QByteArray& questionLine, const QuestionForm& form,
                   const std::array<QByteArray, kMaxAnswers>& answers);

    TestSlot& slot_;
    RecordContainer& container_;
    EditorFileState file_;
    QuestionListModel listModel_;
    bool questionEdited_ = false;
    int editedIndex_ = -1;
    QuestionKind currentKind_ = QuestionKind::Single;
    QByteArray currentParams_;
    QByteArray currentNotes_;
};

}  // namespace quilmar
