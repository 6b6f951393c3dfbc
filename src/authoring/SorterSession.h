#pragma once

#include "authoring/EditorFileState.h"
#include "authoring/SimpleEditorSession.h"
#include "content/TestLoader.h"
#include "content/TestSlot.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <array>
#include <functional>

namespace quilmar {

// The sorter's two tests: the left one in slot 1, the right one in slot 2.
enum class SorterSideId { Left = 0, Right = 1 };

inline SorterSideId OtherSide(SorterSideId side) {
    return side == SorterSideId::Left ? SorterSideId::Right : SorterSideId::Left;
}

// "СЛЕВА" or "СПРАВА", as the sorter's messages name a side.
QString SideWord(SorterSideId side);
// "Сохранить изменения в текущем тесте СЛЕВА?" (or СПРАВА).
QString UnsavedSideQuestion(SorterSideId side);
// "Необходимо указать название теста СЛЕВА." (or СПРАВА).
QString MissingSideTitleMessage(SorterSideId side);

// A side's list: each entry keeps the number its question had in its file when the test was
// opened, wherever the question goes, until a test is opened again.
class SorterListModel final : public QuestionListModel {
    Q_OBJECT

public:
    explicit SorterListModel(const TestSlot& slot, QObject* parent = nullptr)
        : QuestionListModel(slot, parent) {}

protected:
    int entryNumber(int row) const override { return numbers_.at(row); }

private:
    friend class SorterSide;

    QList<int> numbers_;
};

// Where a side's preview looks for a question's picture: the name is resolved against the
// side's test folder only (a full path stands as it is); a relative name on a side without a
// folder is found nowhere. named tells a question with a picture from one without.
struct SidePicture {
    QString path;
    bool named = false;
};

// One side of the sorter: its test, its list, its file and whether it is saved. The sorter
// reorders, removes and moves whole questions; it never edits them.
class SorterSide {
public:
    SorterSide(TestSlot& slot, QString testsFolder);

    const TestSlot& slot() const { return slot_; }
    QuestionListModel& listModel() { return listModel_; }
    int questionCount() const { return static_cast<int>(slot_.Questions.size()); }

    bool saved() const { return file_.editorSaved(); }
    // Every showing of the sorter starts with both sides saved.
    void markSaved();
    void titleChanged() { file_.changed(); }
    const TestHeader& header() const { return slot_.Header; }
    // The test parameters dialog's Done: the side is changed.
    void setHeader(const TestHeader& header);
    // New and Open ask about the side, and closing the window does, only when it has unsaved
    // questions.
    bool asksBeforeLeaving() const { return !saved() && questionCount() > 0; }

    const QString& editorFile() const { return file_.editorFile(); }
    // The folder of the side's file with a trailing separator; empty for a new test.
    QString testFolder() const;
    // Both file dialogs start in the test folder, or in the library folder without one.
    QString dialogFolder() const;

    // An empty test without a file; whether the side is saved does not change.
    void clear();
    // Clears the side and loads the test into its slot; the side is saved and belongs to the
    // file. The title comes back as line 1 without its first and last character.
    SimpleEditorSession::OpenResult open(const QString& path);

    // Exchange with the neighbour; false (nothing done) at the top or the bottom or outside
    // the list.
    bool moveUp(int row);
    bool moveDown(int row);
    // Removes the question; the row now to select, or -1 when none follows.
    int remove(int row);
    // Appends the question, every field exactly as stored, and its entry to the destination
    // and removes it here; the row now to select here, or -1 when none follows (also when
    // row names no question, and then nothing moves).
    int moveTo(SorterSide& destination, int row);

    const QByteArray& questionLine(int row) const { return slot_.Questions.at(row).QuestionLine; }
    SidePicture picture(int row) const;

    // The side's file, or the title made fit to be a file name + ".qlm".
    QString proposedFileName(const QString& title) const { return file_.proposedFileName(title); }
    // Saving onto another existing file than the side's own (such as the other side's) asks
    // first.
    bool asksBeforeReplacing(const QString& path) const { return file_.asksBeforeReplacing(path); }
    // Writes the slot; on success the side is saved and belongs to that file.
    bool save(const QString& path, const QByteArray& title,
              const std::function<void(int questionsWritten)>& progress, QString* errorText);

private:
    void changed() { file_.changed(); }
    void appendCopy(const QuestionRow& row, int number);

    TestSlot& slot_;
    QString testsFolder_;
    EditorFileState file_;
    SorterListModel listModel_;
};

// The answer to "save the changes to this side?".
enum class SaveChoice { Save, Discard, Cancel };

// Asks about a side before New or Open replaces it: true when the command may go on, that is
// nothing to ask, Discard, or Save with the save completed.
bool MayReplaceSide(const SorterSide& side, const std::function<SaveChoice()>& ask,
                    const std::function<bool()>& save);

// Both sides of the sorter and its closing.
class SorterSession {
public:
    SorterSession(TestSlot& left, TestSlot& right, const QString& testsFolder);

    SorterSide& side(SorterSideId id) { return sides_[static_cast<std::size_t>(id)]; }
    const SorterSide& side(SorterSideId id) const { return sides_[static_cast<std::size_t>(id)]; }

    // The window is shown (its sides were emptied when it last closed): both sides saved.
    void start();

    // Closing asks the left side, then the right one, each only when it has unsaved
    // questions. Cancel, or a save that did not complete, keeps the window open; Discard goes
    // on. A completed save of the left side keeps the window open while the right side still
    // has unsaved questions, so that the next close asks about it. True when the window may
    // close.
    bool mayClose(const std::function<SaveChoice(SorterSideId)>& ask,
                  const std::function<bool(SorterSideId)>& save) const;

private:
    std::array<SorterSide, 2> sides_;
};

}  // namespace quilmar
