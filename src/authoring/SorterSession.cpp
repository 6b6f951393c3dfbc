/*
 * Keeps the sorter's two sides and decides when the sorter may close. Each SorterSide owns one
 * slot's file state and a SorterListModel whose numbers_ runs parallel to the slot's questions.
 * Every change to the slot happens inside a list model call that changes the questions and
 * numbers_ together, so the two lists always stay the same length. Moving a question to the other
 * side copies it onto the end of the destination and then removes it here. MayReplaceSide and
 * mayClose turn the caller's ask and save callbacks into a yes or no.
 */
#include "authoring/SorterSession.h"

#include "authoring/SlotWriter.h"
#include "base/Cp1251.h"
#include "content/RecordContainer.h"

#include <QDir>
#include <QFileInfo>

namespace quilmar {
namespace {

constexpr char16_t kCaption[] = u"Сортировщик вопросов";

}  // namespace

QString SideWord(SorterSideId side) {
    return side == SorterSideId::Left ? QStringLiteral("СЛЕВА") : QStringLiteral("СПРАВА");
}

QString UnsavedSideQuestion(SorterSideId side) {
    return QStringLiteral("Сохранить изменения в текущем тесте ") + SideWord(side) + u'?';
}

QString MissingSideTitleMessage(SorterSideId side) {
    return QStringLiteral("Необходимо указать название теста ") + SideWord(side) + u'.';
}

// Members start in declaration order, so testsFolder_ copies the folder before file_ takes it by
// move.
SorterSide::SorterSide(TestSlot& slot, QString testsFolder)
    : slot_(slot),
      testsFolder_(testsFolder),
      file_(std::move(testsFolder), QString::fromUtf16(kCaption)),
      listModel_(slot) {}

void SorterSide::markSaved() {
    // The side's file stays: only the flag is set.
    file_.attachFile(file_.editorFile());
}

void SorterSide::setHeader(const TestHeader& header) {
    slot_.Header = header;
    changed();
}

QString SorterSide::testFolder() const {
    if (editorFile().isEmpty()) {
        return {};
    }
    return QFileInfo(editorFile()).absolutePath() + u'/';
}

QString SorterSide::dialogFolder() const {
    const QString folder = testFolder();
    return folder.isEmpty() ? testsFolder_ : folder;
}

void SorterSide::clear() {
    // The flag is read before reset; an unsaved side is marked changed again, so clearing never
    // makes it count as saved.
    const bool wasSaved = saved();
    listModel_.replaceSlot([this] {
        slot_.ClearSlot();
        listModel_.numbers_.clear();
    });
    file_.reset();
    if (!wasSaved) {
        file_.changed();
    }
}

SimpleEditorSession::OpenResult SorterSide::open(const QString& path) {
    clear();
    SimpleEditorSession::OpenResult result;
    listModel_.replaceSlot([&] {
        // The sorter never takes attachments out of a packed test, so its container goes
        // with the load and the testing window's stays untouched.
        RecordContainer container;
        result.load = LoadTest(path, slot_, container);
        // Numbers run from 1, as in the file: three questions get 1, 2 and 3, and keep them
        // through later moves.
        listModel_.numbers_.resize(slot_.Questions.size());
        for (int row = 0; row < listModel_.numbers_.size(); ++row) {
            listModel_.numbers_[row] = row + 1;
        }
    });
    // A failed load gives no title and attaches no file.
    if (result.load.loaded) {
        result.title = LoadedTitle(slot_.SlotLines);
        file_.attachFile(path);
    }
    return result;
}

// Exchanging rows row-1 and row is moveDown of row-1; row 0 returns false without trying.
bool SorterSide::moveUp(int row) { return row > 0 && moveDown(row - 1); }

bool SorterSide::moveDown(int row) {
    // exchangeQuestions checks that both rows exist; the questions and their numbers swap
    // together.
    if (!listModel_.exchangeQuestions(row, [&] {
            slot_.Questions.swapItemsAt(row, row + 1);
            listModel_.numbers_.swapItemsAt(row, row + 1);
        })) {
        return false;
    }
    changed();
    return true;
}

int SorterSide::remove(int row) {
    if (row < 0 || row >= questionCount()) {
        return -1;
    }
    listModel_.removeQuestion(row, [&] {
        slot_.Questions.removeAt(row);
        listModel_.numbers_.removeAt(row);
    });
    changed();
    // With three questions, removing row 1 returns 1, the question that followed, and removing row
    // 2 returns -1.
    return row < questionCount() ? row : -1;
}

void SorterSide::appendCopy(const QuestionRow& row, int number) {
    listModel_.appendQuestion([&] {
        // Built as the loader builds a row, so the copy is the question as it was loaded.
        slot_.AddQuestion(row.QuestionLine);
        slot_.SetPicture(row.Picture);
        for (const QByteArray& answer : row.Answers) {
            // Stored answers already carry their "{A}".
            slot_.AddAnswer(answer, false);
        }
        slot_.SetParams(row.Params);
        slot_.SetNotes(row.Notes);
        // The question keeps the number it had on its own side.
        listModel_.numbers_.append(number);
    });
    changed();
}

int SorterSide::moveTo(SorterSide& destination, int row) {
    // A side cannot be its own destination.
    if (row < 0 || row >= questionCount() || &destination == this) {
        return -1;
    }
    // The copy is made before removal, because removal would end the life of the row being copied.
    destination.appendCopy(slot_.Questions.at(row), listModel_.numbers_.at(row));
    return remove(row);
}

SidePicture SorterSide::picture(int row) const {
    const QByteArray& name = slot_.Questions.at(row).Picture;
    if (name.isEmpty()) {
        return {};
    }
    // Backslashes become slashes before the absolute-path check, so "pics\a.png" on a side in
    // "C:/tests/" resolves to "C:/tests/pics/a.png".
    const QString path = QDir::fromNativeSeparators(FromCp1251(name).replace(u'\\', u'/'));
    if (QDir::isAbsolutePath(path)) {
        return {path, true};
    }
    const QString folder = testFolder();
    // A relative name on a side without a file gives an empty path that is still named.
    return {folder.isEmpty() ? QString() : folder + path, true};
}

bool SorterSide::save(const QString& path, const QByteArray& title,
                      const std::function<void(int questionsWritten)>& progress,
                      QString* errorText) {
    // On failure the side keeps its file and its saved state.
    if (!WriteSlotAsTest(slot_, title, path, progress, errorText)) {
        return false;
    }
    file_.attachFile(path);
    return true;
}

bool MayReplaceSide(const SorterSide& side, const std::function<SaveChoice()>& ask,
                    const std::function<bool()>& save) {
    if (!side.asksBeforeLeaving()) {
        return true;
    }
    switch (ask()) {
        case SaveChoice::Save:
            // A save that does not complete stops the command.
            return save();
        case SaveChoice::Discard:
            return true;
        case SaveChoice::Cancel:
            break;
    }
    return false;
}

SorterSession::SorterSession(TestSlot& left, TestSlot& right, const QString& testsFolder)
    : sides_{SorterSide(left, testsFolder), SorterSide(right, testsFolder)} {}

void SorterSession::start() {
    for (SorterSide& side : sides_) {
        side.markSaved();
    }
}

bool SorterSession::mayClose(const std::function<SaveChoice(SorterSideId)>& ask,
                             const std::function<bool(SorterSideId)>& save) const {
    // The left side is asked before the right one.
    for (const SorterSideId id : {SorterSideId::Left, SorterSideId::Right}) {
        if (!side(id).asksBeforeLeaving()) {
            continue;
        }
        switch (ask(id)) {
            case SaveChoice::Save:
                if (!save(id)) {
                    return false;
                }
                // Closing stops here so that the right side is asked at the next close and not
                // straight after the left save.
                if (id == SorterSideId::Left && side(SorterSideId::Right).asksBeforeLeaving()) {
                    // The right side is asked at the next close.
                    return false;
                }
                break;
            case SaveChoice::Discard:
                break;
            case SaveChoice::Cancel:
                return false;
        }
    }
    return true;
}

}  // namespace quilmar
