/*
 * Checks SorterSession, which holds a left and a right SorterSide, each bound to its own TestSlot.
 * It also checks the prompt helpers that decide whether a side may be replaced or the session
 * closed. A side is opened from a file and lists its questions as "N. text" through its list
 * model. Moves, removals, header changes and clears turn its saved flag off; saving, markSaved or
 * session start turn it back on. Questions move between sides with moveTo and keep their number,
 * or within a side with moveUp and moveDown. The prompt tests drive MayReplaceSide and mayClose
 * with scripted ask and save callbacks and record which sides were asked and saved.
 */
#include "authoring/SorterSession.h"

#include "authoring/EditorFiles.h"
#include "base/Cp1251.h"
#include "support/TempFolder.h"

#include <QDir>

#include <gtest/gtest.h>

namespace quilmar {
namespace {

// A test file of count single-choice questions "Вопрос N" with the given title.
QString writeTest(const test::TempFolder& folder, const QString& name, const char16_t* title,
                  int count) {
    // The title line is followed by an empty line. Each question then adds a blank line,
    // "{Q}Вопрос N", the correct answer "{A}да" and "нет". A count of 0 leaves only the title and
    // the empty line.
    QByteArrayList lines = {'[' + Cp1251(title) + ']', {}};
    for (int number = 1; number <= count; ++number) {
        lines.append(QByteArray());
        lines.append(Cp1251(u"{Q}Вопрос ") + QByteArray::number(number));
        lines.append(Cp1251(u"{A}да"));
        lines.append(Cp1251(u"нет"));
    }
    const QString path = folder.path(name);
    EXPECT_TRUE(WriteTextTestLines(path, lines, {}, nullptr));
    return path;
}

// Collects the display text of every row of the side's list model, in row order.
QStringList entries(SorterSide& side) {
    QStringList result;
    const QuestionListModel& list = side.listModel();
    for (int row = 0; row < list.rowCount(); ++row) {
        result.append(list.data(list.index(row)).toString());
    }
    return result;
}

// leftSlot_ and rightSlot_ are declared before session_ because members are initialised in
// declaration order and session_ is built from references to them. "/library" is the dialog folder
// a side uses while it has no file.
class SorterSessionTest : public ::testing::Test {
protected:
    SorterSide& left() { return session_.side(SorterSideId::Left); }
    SorterSide& right() { return session_.side(SorterSideId::Right); }

    // The file is named after the title plus ".qlm", and the test stops unless the side loads it.
    void open(SorterSide& side, const char16_t* title, int count) {
        const QString name = QString::fromUtf16(title) + QStringLiteral(".qlm");
        ASSERT_TRUE(side.open(writeTest(folder_, name, title, count)).load.loaded);
    }

    test::TempFolder folder_;
    TestSlot leftSlot_;
    TestSlot rightSlot_;
    SorterSession session_{leftSlot_, rightSlot_, QStringLiteral("/library")};
};

// Opening fills the side's own slot and list, marks the side saved, and attaches the file.
TEST_F(SorterSessionTest, OpeningNumbersTheEntriesAndAttachesTheFile) {
    const QString path = writeTest(folder_, QStringLiteral("левый.qlm"), u"Левый", 2);
    const SimpleEditorSession::OpenResult opened = left().open(path);
    EXPECT_EQ(opened.title, Cp1251(u"Левый"));
    EXPECT_EQ(entries(left()), QStringList({"1. Вопрос 1", "2. Вопрос 2"}));
    EXPECT_TRUE(left().saved());
    EXPECT_EQ(left().editorFile(), path);
    // The test folder is the file's absolute folder with a trailing '/', and the dialog folder
    // follows it.
    EXPECT_EQ(left().testFolder(), QFileInfo(path).absolutePath() + u'/');
    EXPECT_EQ(left().dialogFolder(), left().testFolder());
    EXPECT_EQ(leftSlot_.Questions.size(), 2);
    EXPECT_TRUE(rightSlot_.isEmpty()) << "each side has its own slot";
    EXPECT_EQ(right().dialogFolder(), QStringLiteral("/library"));
}

// Moving the only question returns -1 because the source has nothing left to select. The moved
// entry keeps "1." even though it lands third on the right, and both sides become unsaved.
TEST_F(SorterSessionTest, MovingTheOnlyQuestionEmptiesTheSourceAndChangesBothSides) {
    open(left(), u"Левый", 1);
    open(right(), u"Правый", 2);
    EXPECT_EQ(left().moveTo(right(), 0), -1) << "nothing left to select";
    EXPECT_EQ(left().questionCount(), 0);
    EXPECT_EQ(entries(right()), QStringList({"1. Вопрос 1", "2. Вопрос 2", "1. Вопрос 1"}));
    EXPECT_FALSE(left().saved());
    EXPECT_FALSE(right().saved());
}

// Moving row 2 out of five returns 2, the row now holding "4. Вопрос 4". Moving the last entry
// back appends it at the end of the left list and returns -1.
TEST_F(SorterSessionTest, AMovedQuestionKeepsItsNumberAndTheNextOneIsSelected) {
    open(left(), u"Левый", 5);
    open(right(), u"Правый", 1);
    EXPECT_EQ(left().moveTo(right(), 2), 2);
    EXPECT_EQ(entries(left()),
              QStringList({"1. Вопрос 1", "2. Вопрос 2", "4. Вопрос 4", "5. Вопрос 5"}));
    EXPECT_EQ(entries(right()), QStringList({"1. Вопрос 1", "3. Вопрос 3"}));
    EXPECT_EQ(right().moveTo(left(), 1), -1) << "the last entry went back";
    EXPECT_EQ(entries(left()).last(), QStringLiteral("3. Вопрос 3"));
}

// Uses a question with a backslash picture path, a trailing ';' in its parameters and an escaped
// break in its notes, so the move can be checked field by field.
TEST_F(SorterSessionTest, AMovedQuestionKeepsEveryFieldAsStored) {
    open(right(), u"Правый", 0);
    const QString path = folder_.path(QStringLiteral("один.qlm"));
    ASSERT_TRUE(WriteTextTestLines(path,
                                   {"[One]",
                                    {},
                                    Cp1251(u"{Q=single}Столица?"),
                                    "{P}maps\\europe.png",
                                    "{S}text=text.txt;register=yes;",
                                    Cp1251(u"{N}Примечание\\nвторое"),
                                    Cp1251(u"Лондон"),
                                    Cp1251(u"{A}Москва"),
                                    Cp1251(u"Рим")},
                                   {}, nullptr));
    ASSERT_TRUE(left().open(path).load.loaded);
    const QuestionRow loaded = leftSlot_.Questions.at(0);
    // Answers stay in file order with the {A} marker kept in their text, so the correct answer
    // sits at index 1.
    ASSERT_EQ(loaded.Answers[1], Cp1251(u"{A}Москва"));
    left().moveTo(right(), 0);
    ASSERT_EQ(rightSlot_.Questions.size(), 1);
    EXPECT_EQ(rightSlot_.Questions.at(0), loaded);
    EXPECT_EQ(rightSlot_.Questions.at(0).Params, "text=text.txt;register=yes;");
    // The target slot's answerCount reaches kMaxAnswers because the moved row carries its empty
    // answer slots too.
    EXPECT_EQ(rightSlot_.answerCount(), kMaxAnswers) << "the empty answers were added too";
}

// Moves past either end, or with a negative row, return false and leave the side saved.
TEST_F(SorterSessionTest, MovingWithinASideExchangesRowsAndTheirNumbers) {
    open(left(), u"Левый", 3);
    EXPECT_FALSE(left().moveUp(0));
    EXPECT_FALSE(left().moveDown(2));
    EXPECT_FALSE(left().moveDown(-1));
    EXPECT_TRUE(left().saved()) << "a move that does nothing changes nothing";
    // moveDown(0) exchanges rows 0 and 1 in both the list and the slot, and each entry keeps its
    // number.
    EXPECT_TRUE(left().moveDown(0));
    EXPECT_EQ(entries(left()), QStringList({"2. Вопрос 2", "1. Вопрос 1", "3. Вопрос 3"}));
    EXPECT_EQ(leftSlot_.Questions.at(1).QuestionLine, Cp1251(u"{Q}Вопрос 1"));
    EXPECT_FALSE(left().saved());
    EXPECT_TRUE(left().moveUp(2));
    EXPECT_EQ(entries(left()), QStringList({"2. Вопрос 2", "3. Вопрос 3", "1. Вопрос 1"}));
}

// Removing an out-of-range row returns -1 and changes nothing. Removing row 0 of three selects the
// question that took its place, row 0. Removing the last row of two returns -1.
TEST_F(SorterSessionTest, RemovingSelectsTheFollowingQuestionOrNone) {
    open(left(), u"Левый", 3);
    EXPECT_EQ(left().remove(5), -1);
    EXPECT_TRUE(left().saved());
    EXPECT_EQ(left().remove(0), 0);
    EXPECT_EQ(left().remove(1), -1) << "the last entry leaves nothing selected";
    EXPECT_EQ(entries(left()), QStringList{"2. Вопрос 2"});
    EXPECT_FALSE(left().saved());
}

// clear empties the questions, file, folder and header but leaves the saved flag as it was.
// session_.start() then marks the side saved.
TEST_F(SorterSessionTest, ClearingEmptiesTheSideButKeepsItsSavedFlag) {
    open(left(), u"Левый", 2);
    left().remove(0);
    left().clear();
    EXPECT_EQ(left().questionCount(), 0);
    EXPECT_TRUE(left().editorFile().isEmpty());
    EXPECT_TRUE(left().testFolder().isEmpty());
    EXPECT_FALSE(left().saved());
    EXPECT_EQ(leftSlot_.Header, TestHeader());
    session_.start();
    EXPECT_TRUE(left().saved());
}

// setHeader writes straight into that side's slot.
TEST_F(SorterSessionTest, NewTestParametersMarkOnlyThatSideUnsaved) {
    open(left(), u"Левый", 1);
    open(right(), u"Правый", 1);
    TestHeader header;
    header.Group = "G";
    right().setHeader(header);
    EXPECT_EQ(rightSlot_.Header.Group, "G");
    EXPECT_FALSE(right().saved());
    EXPECT_TRUE(left().saved());
}

// Saving onto a new path calls the callback with the number of questions written, marks the side
// saved, and attaches the new path. Reloading the file gives the questions in their swapped order
// and the "[Saved]" title.
TEST_F(SorterSessionTest, SavingWritesTheSlotAndAttachesTheNewFile) {
    open(left(), u"Левый", 2);
    left().moveDown(0);
    const QString path = folder_.path(QStringLiteral("сохранён.qlm"));
    EXPECT_TRUE(left().asksBeforeReplacing(left().editorFile()) == false);
    int written = 0;
    ASSERT_TRUE(left().save(
        path, "Saved", [&written](int count) { written = count; }, nullptr));
    EXPECT_EQ(written, 2);
    EXPECT_TRUE(left().saved());
    EXPECT_EQ(left().editorFile(), path);
    TestSlot reread;
    RecordContainer container;
    ASSERT_TRUE(LoadTest(path, reread, container).loaded);
    EXPECT_EQ(reread.Questions, leftSlot_.Questions);
    EXPECT_EQ(reread.SlotLines.first(), "[Saved]");
}

// Only a path held by the other side needs a question before it is replaced.
TEST_F(SorterSessionTest, SavingOntoTheOtherSidesFileAsks) {
    open(left(), u"Левый", 1);
    open(right(), u"Правый", 1);
    EXPECT_TRUE(left().asksBeforeReplacing(right().editorFile()));
    EXPECT_FALSE(right().asksBeforeReplacing(right().editorFile()));
}

// A relative picture name resolves against the side's test folder, with backslashes turned into
// '/'. An absolute name is kept as it is. An empty name gives no path and named false. On a side
// with no file, a relative name gives no path but is still named.
TEST_F(SorterSessionTest, PicturesAreLookedUpInTheSidesOwnFolder) {
    const QString absolute = QDir::rootPath() + QStringLiteral("pictures/car.jpg");
    struct Case {
        bool opened;
        QByteArray picture;
        SidePicture expected;
    };
    open(right(), u"Правый", 1);
    const QString folder = right().testFolder();
    const Case cases[] = {
        {true, "", {QString(), false}},
        {true, "car.jpg", {folder + "car.jpg", true}},
        {true, "img\\car.jpg", {folder + "img/car.jpg", true}},
        {true, absolute.toUtf8(), {absolute, true}},
        {false, "car.jpg", {QString(), true}},
        {false, absolute.toUtf8(), {absolute, true}},
    };
    for (const Case& c : cases) {
        // Opened cases use the right side, which has a file; the other cases use the left side,
        // which was never opened.
        SorterSide& side = c.opened ? right() : left();
        TestSlot& slot = c.opened ? rightSlot_ : leftSlot_;
        if (side.questionCount() == 0) {
            // A new side holds questions only by moving them in.
            right().moveTo(left(), 0);
        }
        // The picture is set directly in the slot, so picture(0) is shown to read the slot's
        // current data.
        slot.Questions[0].Picture = c.picture;
        const SidePicture picture = side.picture(0);
        EXPECT_EQ(picture.path, c.expected.path) << c.picture.constData();
        EXPECT_EQ(picture.named, c.expected.named) << c.picture.constData();
        if (!c.opened) {
            // Returns the borrowed question to the right, so each case starts with one question on
            // the right and none on the left.
            left().moveTo(right(), 0);
        }
    }
}

// The messages differ only in the word naming the side.
TEST(SorterTextsTest, NameTheSide) {
    EXPECT_EQ(MissingSideTitleMessage(SorterSideId::Left),
              QStringLiteral("Необходимо указать название теста СЛЕВА."));
    EXPECT_EQ(MissingSideTitleMessage(SorterSideId::Right),
              QStringLiteral("Необходимо указать название теста СПРАВА."));
    EXPECT_EQ(UnsavedSideQuestion(SorterSideId::Left),
              QStringLiteral("Сохранить изменения в текущем тесте СЛЕВА?"));
    EXPECT_EQ(UnsavedSideQuestion(SorterSideId::Right),
              QStringLiteral("Сохранить изменения в текущем тесте СПРАВА?"));
}

// How a side stands when it is asked about.
enum class Side { Saved, Changed, ChangedEmpty };

class SorterPromptTest : public SorterSessionTest {
protected:
    // Saved opens two questions untouched. Changed opens two and removes one, leaving one question
    // unsaved. ChangedEmpty opens one and removes it, leaving the side empty but unsaved. Each
    // call reopens the same side, relying on open to replace whatever the side held before.
    void prepare(SorterSideId id, Side state) {
        SorterSide& side = session_.side(id);
        open(side, id == SorterSideId::Left ? u"Левый" : u"Правый",
             state == Side::ChangedEmpty ? 1 : 2);
        if (state != Side::Saved) {
            side.remove(0);
        }
        if (state == Side::ChangedEmpty) {
            ASSERT_EQ(side.questionCount(), 0);
        }
    }
};

// A saved side, or a changed side with no questions, goes on without asking. For a changed side,
// Discard goes on, Cancel stops, and Save goes on only when the save callback returns true.
TEST_F(SorterPromptTest, NewAndOpenAskOnlyAboutUnsavedQuestions) {
    struct Case {
        Side state;
        SaveChoice answer;
        bool saveCompletes;
        bool asked;
        bool saved;
        bool goesOn;
    };
    const Case cases[] = {
        {Side::Saved, SaveChoice::Cancel, false, false, false, true},
        {Side::ChangedEmpty, SaveChoice::Cancel, false, false, false, true},
        {Side::Changed, SaveChoice::Discard, false, true, false, true},
        {Side::Changed, SaveChoice::Cancel, true, true, false, false},
        {Side::Changed, SaveChoice::Save, true, true, true, true},
        {Side::Changed, SaveChoice::Save, false, true, true, false},
    };
    for (const Case& c : cases) {
        prepare(SorterSideId::Left, c.state);
        bool asked = false;
        bool saved = false;
        const bool goesOn = MayReplaceSide(
            left(),
            [&] {
                asked = true;
                return c.answer;
            },
            [&] {
                saved = true;
                return c.saveCompletes;
            });
        // The case's position in the array labels failures.
        const int index = static_cast<int>(&c - cases);
        EXPECT_EQ(asked, c.asked) << index;
        EXPECT_EQ(saved, c.saved) << index;
        EXPECT_EQ(goesOn, c.goesOn) << index;
    }
}

// mayClose asks about the left side before the right. After a save it returns false while the
// other side is still changed. A failed save or a Cancel stops the close.
TEST_F(SorterPromptTest, ClosingAsksLeftThenRight) {
    using enum SaveChoice;
    struct Case {
        Side left;
        Side right;
        QList<SaveChoice> answers;
        bool saveCompletes;
        QList<SorterSideId> asked;
        QList<SorterSideId> saved;
        bool closes;
    };
    constexpr SorterSideId L = SorterSideId::Left;
    constexpr SorterSideId R = SorterSideId::Right;
    const Case cases[] = {
        {Side::Saved, Side::Saved, {}, true, {}, {}, true},
        {Side::ChangedEmpty, Side::ChangedEmpty, {}, true, {}, {}, true},
        {Side::Changed, Side::Changed, {Discard, Discard}, true, {L, R}, {}, true},
        {Side::Changed, Side::Changed, {Save}, true, {L}, {L}, false},
        {Side::Changed, Side::Saved, {Save}, true, {L}, {L}, true},
        {Side::Changed, Side::ChangedEmpty, {Save}, true, {L}, {L}, true},
        {Side::Changed, Side::Changed, {Save}, false, {L}, {L}, false},
        {Side::Changed, Side::Changed, {Cancel}, true, {L}, {}, false},
        {Side::Changed, Side::Changed, {Discard, Cancel}, true, {L, R}, {}, false},
        {Side::Changed, Side::Changed, {Discard, Save}, true, {L, R}, {R}, true},
        {Side::Saved, Side::Changed, {Save}, false, {R}, {R}, false},
    };
    for (const Case& c : cases) {
        prepare(L, c.left);
        prepare(R, c.right);
        QList<SorterSideId> asked;
        QList<SorterSideId> saved;
        const bool closes = session_.mayClose(
            [&](SorterSideId id) {
                asked.append(id);
                // Once the listed answers are used up, any further question is answered Cancel.
                return c.answers.value(asked.size() - 1, Cancel);
            },
            [&](SorterSideId id) {
                saved.append(id);
                if (c.saveCompletes) {
                    // A completed save marks the side saved, as a real save would, so later checks
                    // see it as saved.
                    session_.side(id).markSaved();
                }
                return c.saveCompletes;
            });
        const int index = static_cast<int>(&c - cases);
        EXPECT_EQ(asked, c.asked) << index;
        EXPECT_EQ(saved, c.saved) << index;
        EXPECT_EQ(closes, c.closes) << index;
    }
}

// The first call saves the left side and returns false. On the second call the left side is
// already saved, so only the right side is asked, and the close goes on.
TEST_F(SorterPromptTest, BothSidesChangedAndSavedNeedTwoCloses) {
    prepare(SorterSideId::Left, Side::Changed);
    prepare(SorterSideId::Right, Side::Changed);
    QList<SorterSideId> asked;
    const auto ask = [&asked](SorterSideId id) {
        asked.append(id);
        return SaveChoice::Save;
    };
    const auto save = [this](SorterSideId id) {
        session_.side(id).markSaved();
        return true;
    };
    EXPECT_FALSE(session_.mayClose(ask, save));
    EXPECT_TRUE(session_.mayClose(ask, save));
    EXPECT_EQ(asked, QList<SorterSideId>({SorterSideId::Left, SorterSideId::Right}));
}

}  // namespace
}  // namespace quilmar
