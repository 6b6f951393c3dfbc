/*
 * Drives SimpleEditorSession, the simple-mode editor state, through whole editing sessions against
 * a real TestSlot, RecordContainer and temporary folder. Forms are built by small helpers, stored
 * or selected through the session, and checked both in the slot's QuestionRows and in the numbered
 * entries of the list model. Besides the rows, the tests follow the session's flags: whether the
 * test is saved, whether the form was edited, and which index the form edits. Saving and opening
 * use real files, so the file name, caption and dialog folder follow each successful save or open.
 */
#include "authoring/SimpleEditorSession.h"

#include "authoring/EditorFiles.h"
#include "authoring/SlotWriter.h"
#include "base/Cp1251.h"
#include "support/TempFolder.h"

#include <QDir>
#include <QPersistentModelIndex>

#include <gtest/gtest.h>

namespace quilmar {
namespace {

using test::TempFolder;

// A folder that is never created. It is the dialog folder of a new test, as the first test checks.
const QString kTests = QStringLiteral("/program/Tests");

// right indexes fields.marks directly, so it must be below kMaxAnswers. Only that one mark is set.
FrameFields singleChoice(std::initializer_list<const char16_t*> texts, int right) {
    FrameFields fields;
    int n = 0;
    for (const char16_t* text : texts) {
        fields.answers[n++] = Cp1251(text);
    }
    fields.marks[right] = true;
    return fields;
}

// Takes plain char literals that QByteArray holds byte for byte, so these pairs use ASCII only. An
// empty pair still takes a row, which is how gaps are built.
FrameFields matching(std::initializer_list<std::pair<const char*, const char*>> rows) {
    FrameFields fields;
    int n = 0;
    for (const auto& [left, right] : rows) {
        fields.answers[n] = left;
        fields.variants[n++] = right;
    }
    return fields;
}

QuestionForm form(QuestionKind kind, const char16_t* text, FrameFields fields) {
    QuestionForm result;
    result.kind = kind;
    result.questionText = Cp1251(text);
    result.fields = std::move(fields);
    return result;
}

// A valid Single question whose first of two answers is right. Only the text varies between calls.
QuestionForm single(const char16_t* text) {
    return form(QuestionKind::Single, text, singleChoice({u"да", u"нет"}, 0));
}

// Members are built in declaration order, so slot_ and container_ exist before session_ is given
// them. The session works on slot_ itself, as the checks on slot_ show. The constructor calls
// newTest, so every test starts empty.
class SimpleEditorSessionTest : public ::testing::Test {
protected:
    SimpleEditorSessionTest() { session_.newTest(); }

    // Sets the session's kind to the form's kind before storing, as picking a kind would. An
    // ASSERT inside this void helper ends only the helper, though gtest still records the failure.
    void storeNew(const QuestionForm& questionForm) {
        session_.chooseKind(questionForm.kind);
        ASSERT_TRUE(session_.store(questionForm).stored);
    }

    void storeThree() {
        for (const char16_t* text : {u"Первый", u"Второй", u"Третий"}) {
            storeNew(single(text));
        }
    }

    // Reads entry() rather than data(), so the result holds the full stored bytes and not the
    // shortened display text.
    QByteArrayList entries() {
        QByteArrayList result;
        for (int row = 0; row < session_.listModel().rowCount(); ++row) {
            result.append(session_.listModel().entry(row));
        }
        return result;
    }

    // Saves under a fixed title with no progress callback. EXPECT keeps the test running on
    // failure, so later checks still report.
    QString saveAs(const QString& name) {
        const QString path = folder_.path(name);
        QString error;
        EXPECT_TRUE(session_.save(path, Cp1251(u"Тест"), {}, &error)) << error.toStdString();
        return path;
    }

    TempFolder folder_;
    TestSlot slot_;
    RecordContainer container_;
    SimpleEditorSession session_{slot_, container_, kTests};
};

// Fills a test, changes kind, header and form state, and saves, which makes editorFile non-empty
// and marks the form edited. The test then checks that newTest resets every piece: slot, header,
// list, file, saved flag, form flags, kind and caption.
TEST_F(SimpleEditorSessionTest, ANewTestIsEmptySavedAndStartsWithSingleChoice) {
    storeThree();
    session_.chooseKind(QuestionKind::Match);
    session_.header().Group = "G";
    session_.header().TimeLimit = 60;
    const QString path = saveAs(QStringLiteral("тест.qlm"));
    session_.questionChanged();

    session_.newTest();
    EXPECT_TRUE(slot_.isEmpty());
    EXPECT_EQ(slot_.Header, TestHeader{});
    EXPECT_EQ(session_.listModel().rowCount(), 0);
    EXPECT_TRUE(session_.editorFile().isEmpty());
    EXPECT_TRUE(session_.editorSaved());
    EXPECT_FALSE(session_.questionEdited());
    EXPECT_FALSE(session_.editingExisting());
    EXPECT_EQ(session_.currentKind(), QuestionKind::Single);
    EXPECT_EQ(session_.caption(), QStringLiteral("Редактор тестов (простой режим)"));
    EXPECT_EQ(session_.dialogFolder(), kTests);
}

// The stored text is trimmed, its inner break folded to "\n", and it is tagged '{Q}'. The empty
// second answer keeps its slot and the right one gets '{A}'. The new row lands at index 3 and is
// listed as number 4. Params and notes come from setQuestionOptions and reset with the form after
// the store, while the kind stays Single.
TEST_F(SimpleEditorSessionTest, StoringANewQuestionAppendsItsRowAndResetsTheForm) {
    storeThree();
    session_.chooseKind(QuestionKind::Single);
    session_.setQuestionOptions("type=2", Cp1251(u"заметка"));
    QuestionForm question = form(QuestionKind::Single, u" Сколько будет \r\n дважды два? \r\n",
                                 singleChoice({u"Пять", u"", u"Четыре"}, 2));
    question.picture = "car.jpg";
    question.params = session_.currentParams();
    question.notes = session_.currentNotes();

    const SimpleEditorSession::StoreResult result = session_.store(question);
    ASSERT_TRUE(result.stored);
    EXPECT_EQ(result.index, 3);
    QuestionRow expected;
    expected.QuestionLine = Cp1251(u"{Q}Сколько будет\\nдважды два?");
    expected.Answers = {Cp1251(u"Пять"), "", Cp1251(u"{A}Четыре"), "", ""};
    expected.Picture = "car.jpg";
    expected.Params = "type=2";
    expected.Notes = Cp1251(u"заметка");
    EXPECT_EQ(slot_.Questions.last(), expected);
    EXPECT_EQ(entries().last(), Cp1251(u"4. Сколько будет\\nдважды два?"));
    EXPECT_FALSE(session_.editorSaved());
    EXPECT_FALSE(session_.questionEdited());
    EXPECT_FALSE(session_.editingExisting());
    EXPECT_EQ(session_.editedIndex(), -1);
    EXPECT_TRUE(session_.currentParams().isEmpty());
    EXPECT_EQ(session_.currentKind(), QuestionKind::Single);
}

// Each refusal leaves the slot, the saved state and the form as they were: saved, edited, and
// editing row 1. Question text of only blanks and breaks counts as missing, and the form's own
// checks supply the remaining messages.
TEST_F(SimpleEditorSessionTest, AFailedStoreChangesNothingAndSaysWhy) {
    storeThree();
    const QString path = saveAs(QStringLiteral("тест.qlm"));
    session_.select(1);
    session_.questionChanged();
    // A copy of the whole slot, compared against after all the refused stores.
    const TestSlot before = slot_;
    const std::pair<QuestionForm, const char16_t*> cases[] = {
        {single(u""), u"Необходимо указать текст вопроса."},
        {single(u" \r\n \r\n"), u"Необходимо указать текст вопроса."},
        {form(QuestionKind::Single, u"Текст", singleChoice({u"а", u""}, 1)),
         u"Необходимо указать один верный варант ответа."},
        {form(QuestionKind::Match, u"Текст", matching({})),
         u"Необходимо указать несколько верных вариантов сопоставления."},
    };
    for (const auto& [question, message] : cases) {
        const SimpleEditorSession::StoreResult result = session_.store(question);
        EXPECT_FALSE(result.stored);
        EXPECT_EQ(result.failure, QString::fromUtf16(message));
    }
    EXPECT_EQ(slot_, before);
    EXPECT_TRUE(session_.editorSaved());
    EXPECT_TRUE(session_.questionEdited());
    EXPECT_TRUE(session_.editingExisting());
    EXPECT_EQ(session_.editedIndex(), 1);
}

// Question text and picture are checked like answers. A '//' in either refuses the store and names
// that field, and the form stays on row 1.
TEST_F(SimpleEditorSessionTest, AQuestionTextOrPictureTheFileWouldChangeIsRefusedByName) {
    storeThree();
    session_.select(1);
    const TestSlot before = slot_;
    QuestionForm text = single(u"Откройте http://x.ru");
    QuestionForm picture = single(u"Вопрос");
    picture.picture = "//server/p.png";
    for (const auto& [question, field] :
         {std::pair{text, u"Текст вопроса"}, std::pair{picture, u"Изображение"}}) {
        const SimpleEditorSession::StoreResult result = session_.store(question);
        EXPECT_FALSE(result.stored);
        EXPECT_TRUE(result.failure.startsWith(QStringLiteral("Поле «%1»").arg(field)))
            << result.failure.toStdString();
        EXPECT_TRUE(result.failure.contains(QStringLiteral("«//»")))
            << result.failure.toStdString();
    }
    EXPECT_EQ(slot_, before);
    EXPECT_EQ(session_.editedIndex(), 1) << "the form still shows the question";
}

// Rewriting an existing Match question replaces all answer slots, so the earlier fifth answer
// "e=5" does not survive. Empty rows are skipped and the rest packed from slot 1, giving "x=" and
// "=y".
TEST_F(SimpleEditorSessionTest, StoringAnExistingQuestionRewritesItsRowAndAllFiveAnswers) {
    storeThree();
    storeNew(form(QuestionKind::Match, u"Пары",
                  matching({{"a", "1"}, {"b", "2"}, {"c", "3"}, {"d", "4"}, {"e", "5"}})));
    ASSERT_EQ(slot_.Questions[3].Answers[4], QByteArray("e=5"));
    // select makes row 3 the edited question, so the following store rewrites that row instead of
    // appending.
    QuestionForm shown = session_.select(3);
    shown.fields = matching({{"", ""}, {"x", ""}, {"", ""}, {"", "y"}});
    shown.questionText = Cp1251(u"Две пары");

    const SimpleEditorSession::StoreResult result = session_.store(shown);
    ASSERT_TRUE(result.stored);
    EXPECT_EQ(result.index, 3);
    EXPECT_EQ(slot_.Questions.size(), 4);
    EXPECT_EQ(slot_.Questions[3].QuestionLine, Cp1251(u"{Q=match}Две пары"));
    EXPECT_EQ(slot_.Questions[3].Answers,
              (std::array<QByteArray, kMaxAnswers>{"x=", "=y", "", "", ""}));
    EXPECT_EQ(entries()[3], Cp1251(u"4. Две пары"));
    EXPECT_EQ(session_.editedIndex(), -1) << "the form is reset";
    EXPECT_FALSE(session_.editingExisting());
}

// The Input memo comes back ';'-joined as "5;6", not as the typed CRLF. Every other field,
// picture, params and notes included, returns as stored. The kind and edited flag set before
// select are replaced by those of the selected question.
TEST_F(SimpleEditorSessionTest, SelectTakesTheQuestionOntoTheForm) {
    QuestionForm question = form(QuestionKind::Input, u"Сколько?\r\nЧислом", {});
    question.fields.inputAnswer = "5\r\n6";
    question.picture = "p.png";
    question.params = "some=yes";
    question.notes = "n";
    storeNew(single(u"Первый"));
    storeNew(question);
    session_.chooseKind(QuestionKind::Fact);
    session_.questionChanged();

    const QuestionForm shown = session_.select(1);
    question.fields.inputAnswer = "5;6";
    EXPECT_EQ(shown, question);
    EXPECT_TRUE(session_.editingExisting());
    EXPECT_FALSE(session_.questionEdited());
    EXPECT_EQ(session_.currentKind(), QuestionKind::Input);
    EXPECT_EQ(session_.currentParams(), QByteArray("some=yes"));
    EXPECT_EQ(session_.currentNotes(), QByteArray("n"));
}

// A file written directly with two '{A}' rows in a Single question loads with both marks. Storing
// the shown form writes the row back byte for byte.
TEST_F(SimpleEditorSessionTest, AHandWrittenSingleChoiceWithTwoRightAnswersIsStoredUnchanged) {
    const QString path = folder_.path(QStringLiteral("два.qlm"));
    ASSERT_TRUE(WriteTextTestLines(path, {"[T]", "{Q}Q", "{A}a", "b", "{A}c"}, {}, nullptr));
    ASSERT_TRUE(session_.openTest(path).load.loaded);
    const QuestionRow loaded = slot_.Questions[0];
    const QuestionForm shown = session_.select(0);
    EXPECT_EQ(shown.fields.marks, (std::array<bool, kMaxAnswers>{true, false, true}));
    ASSERT_TRUE(session_.store(shown).stored);
    EXPECT_EQ(slot_.Questions[0], loaded);
}

// Removing a row renumbers the entries below it and returns the index of the question to show
// next, here the former third at 1. The form resets and the test becomes unsaved.
TEST_F(SimpleEditorSessionTest, RemovingTheSecondOfThreeRenumbersAndShowsTheFormerThird) {
    storeThree();
    const QString path = saveAs(QStringLiteral("тест.qlm"));
    session_.select(1);
    session_.questionChanged();
    EXPECT_EQ(session_.remove(1), 1);
    EXPECT_EQ(entries(), QByteArrayList({Cp1251(u"1. Первый"), Cp1251(u"2. Третий")}));
    EXPECT_EQ(session_.editedIndex(), -1) << "the form is reset";
    EXPECT_FALSE(session_.editorSaved());
    EXPECT_FALSE(session_.questionEdited());
    EXPECT_FALSE(session_.editingExisting());
    EXPECT_EQ(session_.select(1).questionText, Cp1251(u"Третий"));
}

// Removing the last row returns -1 since no row follows it. Indexes outside the list, 2 after the
// list shrank to two rows and -1, remove nothing and also return -1.
TEST_F(SimpleEditorSessionTest, RemovingTheLastQuestionLeavesNoneToShow) {
    storeThree();
    session_.select(2);
    EXPECT_EQ(session_.remove(2), -1);
    EXPECT_EQ(session_.editedIndex(), -1);
    EXPECT_FALSE(session_.editingExisting());
    EXPECT_EQ(session_.questionCount(), 2);
    EXPECT_EQ(session_.remove(2), -1);
    EXPECT_EQ(session_.remove(-1), -1);
    EXPECT_EQ(session_.questionCount(), 2);
}

// Moves at the ends or outside the list return false and leave the slot and saved state untouched.
// A move swaps whole rows, renumbers both entries and keeps editedIndex on the moved question.
// Moving back restores the slot exactly.
TEST_F(SimpleEditorSessionTest, MovingExchangesWholeRowsAndDoesNothingAtTheEnds) {
    storeThree();
    session_.select(1);
    // Gives the second question params and a picture, so a swap that moved only the text would
    // fail the row comparisons.
    session_.setQuestionOptions("type=2", "");
    QuestionForm second = session_.select(1);
    second.params = "type=2";
    second.picture = "b.png";
    ASSERT_TRUE(session_.store(second).stored);
    saveAs(QStringLiteral("тест.qlm"));
    const TestSlot before = slot_;

    EXPECT_FALSE(session_.moveUp(0));
    EXPECT_FALSE(session_.moveDown(2));
    EXPECT_FALSE(session_.moveDown(-1));
    EXPECT_EQ(slot_, before);
    EXPECT_TRUE(session_.editorSaved());

    session_.select(1);
    ASSERT_TRUE(session_.moveUp(1));
    EXPECT_EQ(slot_.Questions[0], before.Questions[1]);
    EXPECT_EQ(slot_.Questions[1], before.Questions[0]);
    EXPECT_EQ(entries(),
              QByteArrayList({Cp1251(u"1. Второй"), Cp1251(u"2. Первый"), Cp1251(u"3. Третий")}));
    EXPECT_EQ(session_.editedIndex(), 0);
    EXPECT_FALSE(session_.editorSaved());

    ASSERT_TRUE(session_.moveDown(0));
    EXPECT_EQ(slot_, before);
    EXPECT_EQ(session_.editedIndex(), 1);
}

// The form still shows the moved question, so storing it afterwards must not overwrite the
// question that took its old place.
TEST_F(SimpleEditorSessionTest, AQuestionMovedWhileEditedIsStoredWhereItWent) {
    storeThree();
    QuestionForm edited = session_.select(0);
    ASSERT_TRUE(session_.moveDown(0));
    edited.questionText = Cp1251(u"Первый, исправленный");
    // The session's edited index, moved from 0 to 1 by moveDown, picks the row that this store
    // rewrites. The question now at row 0 stays intact.
    ASSERT_TRUE(session_.store(edited).stored);
    EXPECT_EQ(entries(), QByteArrayList({Cp1251(u"1. Второй"), Cp1251(u"2. Первый, исправленный"),
                                         Cp1251(u"3. Третий")}));
}

// titleChanged makes the test unsaved, yet asksAboutTest stays false while there are no questions.
// It turns true once the test has a question and is unsaved. Editing a selected form or its
// options without storing leaves editorSaved true.
TEST_F(SimpleEditorSessionTest, TheTestAsksToBeSavedOnlyWhenChangedAndNotEmpty) {
    session_.titleChanged();
    EXPECT_FALSE(session_.editorSaved());
    EXPECT_FALSE(session_.asksAboutTest());
    storeNew(single(u"Вопрос"));
    EXPECT_TRUE(session_.asksAboutTest());
    saveAs(QStringLiteral("тест.qlm"));
    EXPECT_FALSE(session_.asksAboutTest());
    session_.testParametersChanged();
    EXPECT_TRUE(session_.asksAboutTest());
    saveAs(QStringLiteral("тест.qlm"));
    session_.select(0);
    session_.questionChanged();
    session_.setQuestionOptions("a", "b");
    EXPECT_TRUE(session_.editorSaved()) << "a question not stored leaves the test saved";
}

TEST_F(SimpleEditorSessionTest, OpeningATestFillsTheSlotTheListAndTheFileState) {
    TestSlot written;
    written.Header.Group = "G";
    written.Questions.append({"{Q=fact}F", {"true"}, "", "", ""});
    written.Questions.append({"{Q}S\\nline", {"{A}a", "b"}, "p.png", "", ""});
    // A nested folder, so dialogFolder can be told apart from folder_ itself.
    QDir().mkpath(folder_.path(QStringLiteral("тесты")));
    const QString path = folder_.path(QStringLiteral("тесты/Мой тест.qlm"));
    ASSERT_TRUE(WriteSlotAsTest(written, Cp1251(u"Мой тест"), path, {}, nullptr));
    storeThree();

    // Opening replaces the three stored questions with the file's rows and header and returns the
    // title written into the file. The file's folder becomes the dialog folder and its name the
    // caption suffix. proposedFileName then returns the open file's path whatever title it is
    // given.
    const SimpleEditorSession::OpenResult result = session_.openTest(path);
    ASSERT_TRUE(result.load.loaded);
    EXPECT_EQ(result.title, Cp1251(u"Мой тест"));
    EXPECT_EQ(slot_.Questions, written.Questions);
    EXPECT_EQ(slot_.Header.Group, QByteArray("G"));
    EXPECT_EQ(entries(), QByteArrayList({"1. F", "2. S\\nline"}));
    EXPECT_TRUE(session_.editorSaved());
    EXPECT_EQ(session_.editorFile(), path);
    EXPECT_EQ(session_.dialogFolder(), folder_.path(QStringLiteral("тесты")));
    EXPECT_EQ(session_.proposedFileName(QStringLiteral("Другой")), path);
    EXPECT_EQ(session_.caption(), QStringLiteral("Редактор тестов (простой режим) - Мой тест.qlm"));
    EXPECT_FALSE(session_.editingExisting());
}

// A missing file fails with an error text and leaves an empty test with no file and the bare
// caption, even though a test was saved before.
TEST_F(SimpleEditorSessionTest, AFailedOpenSaysWhyAndLeavesAnEmptyTest) {
    storeThree();
    saveAs(QStringLiteral("тест.qlm"));
    const SimpleEditorSession::OpenResult result =
        session_.openTest(folder_.path(QStringLiteral("нет такого.qlm")));
    EXPECT_FALSE(result.load.loaded);
    EXPECT_FALSE(result.load.error.isEmpty());
    EXPECT_TRUE(result.title.isEmpty());
    EXPECT_TRUE(slot_.isEmpty());
    EXPECT_EQ(session_.listModel().rowCount(), 0);
    EXPECT_TRUE(session_.editorFile().isEmpty());
    EXPECT_EQ(session_.caption(), QStringLiteral("Редактор тестов (простой режим)"));
}

// The packed sample is read through container_, which must be closed again once openTest returns.
TEST_F(SimpleEditorSessionTest, APackedTestIsReadWithoutKeepingItOpen) {
    const QString packed = QDir(QString::fromUtf8(QUILMAR_SAMPLE_FOLDER))
                               .filePath(QStringLiteral("Пример теста (упакованный).pqm"));
    ASSERT_TRUE(session_.openTest(packed).load.loaded);
    EXPECT_GT(session_.questionCount(), 0);
    EXPECT_FALSE(container_.isOpen());
}

// proposedFileName drops ':' and '/' and appends ".qlm", so "Тест: 1/2" becomes "Тест 12.qlm". The
// progress callback receives a running count, one call per written question. The file's lines must
// equal CanonicalTestLines of the slot and title, and the file just saved to needs no replace
// prompt.
TEST_F(SimpleEditorSessionTest, SavingWritesTheSlotAndMakesTheTestTheFiles) {
    storeThree();
    EXPECT_EQ(session_.proposedFileName(QStringLiteral("Тест: 1/2")),
              QStringLiteral("Тест 12.qlm"));
    const QString path = folder_.path(QStringLiteral("сохранён.qlm"));
    QList<int> progress;
    QString error;
    ASSERT_TRUE(session_.save(
        path, Cp1251(u"Тест"), [&progress](int written) { progress.append(written); }, &error));
    EXPECT_EQ(progress, QList<int>({1, 2, 3}));
    EXPECT_TRUE(session_.editorSaved());
    EXPECT_EQ(session_.editorFile(), path);
    EXPECT_FALSE(session_.asksBeforeReplacing(path));
    EXPECT_EQ(ReadTextTestLines(path).lines, CanonicalTestLines(slot_, Cp1251(u"Тест")));
}

// A path under a plain file cannot be created, so save fails with an error. The test stays unsaved
// and editorFile keeps the last saved path.
TEST_F(SimpleEditorSessionTest, AFailedSaveLeavesTheTestUnsavedAndItsFile) {
    storeThree();
    const QString path = saveAs(QStringLiteral("тест.qlm"));
    session_.titleChanged();
    folder_.write(QStringLiteral("файл"), "not a folder");
    QString error;
    EXPECT_FALSE(session_.save(folder_.path(QStringLiteral("файл/т.qlm")), "T", {}, &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_FALSE(session_.editorSaved());
    EXPECT_EQ(session_.editorFile(), path);
}

// A 100000-character text is stored whole. Its entry is "1. " plus the text, 3 + 100000 bytes
// since CP1251 takes one byte per letter, while data() cuts the shown string to kLongestShownEntry
// characters.
TEST_F(SimpleEditorSessionTest, AVeryLongQuestionIsKeptWholeAndListedShort) {
    const QString text(100000, QChar(u'я'));
    storeNew(form(QuestionKind::Single, reinterpret_cast<const char16_t*>(text.utf16()),
                  singleChoice({u"а"}, 0)));
    EXPECT_EQ(session_.listModel().entry(0).size(), 3 + 100000);
    const QString shown = session_.listModel().data(session_.listModel().index(0)).toString();
    EXPECT_EQ(shown, (QStringLiteral("1. ") + text).left(QuestionListModel::kLongestShownEntry));
    EXPECT_EQ(session_.select(0).questionText,
              Cp1251(reinterpret_cast<const char16_t*>(text.utf16())));
}

// moveUp(2) swaps rows 1 and 2 and reports dataChanged over 1..2, and a persistent index on the
// third row follows to row 1. Removing row 0 of four reports the renumbered rows 0..2 below it.
// Rewriting one question reports just its row.
TEST_F(SimpleEditorSessionTest, ViewsFollowEveryChangeOfTheList) {
    storeThree();
    QAbstractItemModel& model = session_.listModel();
    QList<std::pair<int, int>> changed;
    QObject::connect(&model, &QAbstractItemModel::dataChanged,
                     [&changed](const QModelIndex& top, const QModelIndex& bottom) {
                         changed.append({top.row(), bottom.row()});
                     });
    const QPersistentModelIndex third = model.index(2, 0);
    ASSERT_TRUE(session_.moveUp(2));
    EXPECT_EQ(third.row(), 1) << "a selection follows the moved question";
    EXPECT_EQ(changed.takeLast(), std::make_pair(1, 2));

    storeNew(single(u"Четвёртый"));
    ASSERT_TRUE(session_.remove(0) == 0);
    EXPECT_EQ(changed.takeLast(), std::make_pair(0, 2)) << "the entries below are renumbered";
    EXPECT_EQ(model.data(model.index(0, 0)).toString(), QStringLiteral("1. Третий"));

    QuestionForm shown = session_.select(1);
    shown.questionText = Cp1251(u"Другой");
    ASSERT_TRUE(session_.store(shown).stored);
    EXPECT_EQ(changed.takeLast(), std::make_pair(1, 1));
}

// Twenty thousand rows load and list with numbers up to 20000. Removing the first renumbers the
// rest, so the last entry reads "19999. 20000".
TEST_F(SimpleEditorSessionTest, ListsTwentyThousandQuestions) {
    TestSlot big;
    for (int n = 1; n <= 20000; ++n) {
        big.Questions.append({"{Q=order}" + QByteArray::number(n), {"a"}, "", "", ""});
    }
    const QString path = folder_.path(QStringLiteral("большой.qlm"));
    ASSERT_TRUE(WriteSlotAsTest(big, "T", path, {}, nullptr));
    ASSERT_TRUE(session_.openTest(path).load.loaded);
    QAbstractItemModel& model = session_.listModel();
    EXPECT_EQ(model.rowCount(), 20000);
    EXPECT_EQ(model.data(model.index(19999, 0)).toString(), QStringLiteral("20000. 20000"));
    EXPECT_EQ(session_.remove(0), 0);
    EXPECT_EQ(model.rowCount(), 19999);
    EXPECT_EQ(model.data(model.index(19998, 0)).toString(), QStringLiteral("19999. 20000"));
}

}  // namespace
}  // namespace quilmar
