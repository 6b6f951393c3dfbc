/*
 * Drives the input, belong and range answer frames through a fake testing window and checks both
 * what the user sees and what reaches the answer checker. A test first prepares a question through
 * the host, which activates the frame. It then feeds keys one at a time through forwardKey and
 * reads the results back: the widgets by object name, and the checker's given answer. The cursor
 * tests call flashCursor directly instead of waiting for the 100 ms timer. The layout numbers
 * assume an 857 by 474 frame, the size the resize test returns to. The screenshot tests write PNG
 * files into the build's screenshot directory.
 */
#include "testing/ui/TEntryBox.h"
#include "testing/ui/TcFrameInput.h"
#include "testing/ui/TcFrameRange.h"

#include "base/Cp1251.h"
#include "support/QuestionRows.h"
#include "testing_ui/FakeFrameHost.h"
#include "widgets/Theme.h"

#include <QCursor>
#include <QDir>
#include <QEnterEvent>
#include <QLabel>
#include <QMap>
#include <QSet>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace quilmar {
namespace {

// Reads the fill colour of the named cursor panel, which flashing changes through the Window role.
// The child must exist, because the lookup result is dereferenced.
QColor CursorColour(const QWidget& frame, const char* name) {
    return frame.findChild<QWidget*>(name)->palette().color(QPalette::Window);
}

// The tests number theme cursor shades from 1 while the list is indexed from 0, so shade 5 reads
// CursorColors.at(4).
QColor ThemeCursorColour(const test::FakeFrameHost& host, int number) {
    return WindowQColor(host.theme().values().Colors.CursorColors.at(number - 1));
}

// Types text through the testing window's forwarding, one key per character.
void TypeText(TcEntryFrame& frame, const QString& text) {
    for (const QChar character : text) {
        frame.forwardKey(Qt::Key_unknown, QString(character));
    }
}

// Returns whether the frame accepted the backspace; the shrinking test asserts true on every
// press.
bool PressBackspace(TcEntryFrame& frame) {
    return frame.forwardKey(Qt::Key_Backspace, QStringLiteral("\b"));
}

// An input or belong frame on screen with its question prepared.
class InputFrameTest : public ::testing::Test {
protected:
    // Builds a one-answer question and stores the notes in the Cp1251 byte form the row holds. The
    // belong kind is chosen only when the line starts with the {Q=belong} tag; any other line is
    // prepared as plain input.
    void prepare(const char16_t* line, const char16_t* answer, const char16_t* params = u"",
                 const char16_t* notes = u"") {
        QuestionRow row = test::MakeQuestion(line, {answer}, params);
        row.Notes = Cp1251(notes);
        const QuestionKind kind = QString::fromUtf16(line).startsWith(QStringLiteral("{Q=belong}"))
                                      ? QuestionKind::Belong
                                      : QuestionKind::Input;
        host_.prepare(frame_, row, kind);
    }

    // These helpers look children up by object name on every call and dereference the result, so
    // the named widgets must already exist.
    TEntryBox& box() { return *frame_.findChild<TEntryBox*>("cPanelInput"); }
    QString shownText() { return frame_.findChild<QLabel*>("cLabelInput")->text(); }
    const TAnswerChecker& checker() { return host_.checker(); }

    // host_ is declared before frame_, so it is built first and destroyed last, and it outlives
    // the frame that takes it in its constructor.
    test::FakeFrameHost host_;
    TcFrameInput frame_{host_};
};

// Each row pairs a key code and its text with the bytes the entry should store. Backspace, Return,
// Enter and Tab pass through as control bytes, with both Return and Enter giving a carriage
// return. Cyrillic text becomes its Cp1251 bytes. The CJK character, Delete, Escape and a key with
// no text are all expected to give nothing.
TEST(EntryKeyTest, KeysBecomeTheCharactersOfTheEntry) {
    struct Case {
        int key;
        QString text;
        QByteArray characters;
    };
    const QList<Case> cases = {
        {Qt::Key_Backspace, QStringLiteral("\b"), "\b"},
        {Qt::Key_Return, QStringLiteral("\r"), "\r"},
        {Qt::Key_Enter, QStringLiteral("\r"), "\r"},
        {Qt::Key_Tab, QStringLiteral("\t"), "\t"},
        {Qt::Key_A, QStringLiteral("a"), "a"},
        {Qt::Key_Space, QStringLiteral(" "), " "},
        {Qt::Key_unknown, QStringLiteral("Жё"), Cp1251(u"Жё")},
        {Qt::Key_unknown, QStringLiteral("漢"), ""},
        {Qt::Key_Delete, QStringLiteral("\x7f"), ""},
        {Qt::Key_Escape, QStringLiteral("\x1b"), ""},
        {Qt::Key_F1, QString(), ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(EntryKeyCharacters(c.key, c.text), c.characters) << c.key;
    }
}

TEST(EntryKeyTest, TheCursorFadesInAndOutThenRests) {
    // Steps 0 to 3 fade from shade 4 down to 1, and steps 4 to 7 rise back to 5. From step 8
    // CursorFlashColour gives no value, which is the resting state.
    const QList<std::optional<int>> colours = {4, 3, 2, 1, 2, 3, 4, 5, std::nullopt};
    for (int step = 0; step < colours.size(); ++step) {
        EXPECT_EQ(CursorFlashColour(step), colours[step]) << step;
    }
}

TEST_F(InputFrameTest, PrepareShowsAnEmptyBoxWithARestingCursorAndFlashes) {
    prepare(u"{Q=input}Столица?", u"Москва", u"", u"Первое; Второе");
    EXPECT_TRUE(box().isVisibleTo(&frame_));
    // The top of 320 is the 474-pixel frame height less 154, the same bottom offset the resize
    // test checks at a height of 900.
    EXPECT_EQ(box().geometry(), QRect(200, 320, 457, 80));
    EXPECT_EQ(box().fontSize(), 16);
    // The cursor starts 18 pixels in, at the inside edge of the 18-pixel corner pictures, and at
    // rest it shows shade 5.
    EXPECT_EQ(frame_.findChild<QWidget*>("cPanelCursor")->geometry(), QRect(18, 18, 15, 44));
    EXPECT_EQ(CursorColour(frame_, "cPanelCursor"), ThemeCursorColour(host_, 5));
    auto* timer = frame_.findChild<QTimer*>("cTimerFlash");
    EXPECT_TRUE(timer->isActive());
    EXPECT_EQ(timer->interval(), 100);
    auto* note = frame_.findChild<QLabel*>("cLabelNote");
    // Semicolon-separated notes become bulleted lines.
    EXPECT_EQ(note->text(), QStringLiteral("• Первое\n• Второе"));
    EXPECT_EQ(note->geometry(), QRect(16, 16, 825, 241));
    // Preparing asks the host for attachments before it starts the checker, and in that order.
    EXPECT_EQ(host_.actions, (QStringList{"ReadAttachments", "beginChecking"}));
}

TEST_F(InputFrameTest, TheCursorCyclesThroughTheThemeShadesOnEveryTick) {
    prepare(u"{Q=input}Q", u"a");
    // Ticks 1 to 8 follow CursorFlashColour steps 0 to 7. Tick 9 reaches the resting step and
    // keeps shade 5, and tick 10 starts the fade again at 4.
    const QList<int> shades = {4, 3, 2, 1, 2, 3, 4, 5, 5, 4};
    for (const int shade : shades) {
        frame_.flashCursor();
        EXPECT_EQ(CursorColour(frame_, "cPanelCursor"), ThemeCursorColour(host_, shade));
    }
}

TEST_F(InputFrameTest, ALongAnswerShrinksThePointByPointAndGrowsBackTheSameWay) {
    prepare(u"{Q=input}Q", u"a");
    QMap<qsizetype, int> sizeWhileTyping;
    int previous = box().fontSize();
    // The loop ends as soon as a key is refused, that is when the length no longer equals the
    // number of keys pressed, or after 400 keys.
    for (int key = 0; key < 400 && box().text().size() == key; ++key) {
        TypeText(frame_, QStringLiteral("ш"));
        // Each accepted key may lower the size by at most one point.
        EXPECT_GE(box().fontSize(), previous - 1) << "shrank by more than a point";
        previous = box().fontSize();
        // Records the size reached at each length, so that backspacing can be checked against the
        // same sizes.
        sizeWhileTyping[box().text().size()] = box().fontSize();
    }
    ASSERT_EQ(box().fontSize(), 6);
    ASSERT_EQ(sizeWhileTyping.first(), 16);
    // Sizes 16 down to 6 inclusive are eleven values, so every point in between must have been
    // used on the way down.
    EXPECT_EQ(QSet<int>(sizeWhileTyping.begin(), sizeWhileTyping.end()).size(), 11);
    const qsizetype longest = box().text().size();
    TypeText(frame_, QStringLiteral("шшш"));
    EXPECT_EQ(box().text().size(), longest) << "keys beyond the smallest size are dropped";
    // The checker holds the Cp1251 byte of the letter, repeated once per character in the box.
    EXPECT_EQ(checker().GivenAnswer(), QByteArray(longest, Cp1251(u"ш").at(0)));
    // 457 - 18 is the box width less its right border piece, so the cursor must stay inside the
    // frame pictures.
    EXPECT_LT(frame_.findChild<QWidget*>("cPanelCursor")->x(), 457 - 18);

    while (!box().text().isEmpty()) {
        ASSERT_TRUE(PressBackspace(frame_));
        // The default of 16 covers length 0, which the map never recorded because typing starts at
        // length 1.
        EXPECT_EQ(box().fontSize(), sizeWhileTyping.value(box().text().size(), 16))
            << "at length " << box().text().size();
    }
    EXPECT_EQ(box().fontSize(), 16);
    EXPECT_EQ(frame_.findChild<QWidget*>("cPanelCursor")->x(), 18);
}

TEST_F(InputFrameTest, AFixedAnswerSizeTakesCharactersOnlyWhileTheyFit) {
    host_.settings_.StaticAnswer = true;
    host_.settings_.FontSizeAnswer = 12;
    frame_.applyStaticFonts();
    prepare(u"{Q=input}Q", u"a");
    auto* cursor = frame_.findChild<QWidget*>("cPanelCursor");
    // The limit is 409: the 457-pixel box width less twice the 15-pixel cursor width and the
    // 18-pixel border.
    const int limit = 457 - 2 * 15 - 18;
    for (int key = 0; key < 200; ++key) {
        const int cursorBefore = cursor->x();
        const qsizetype lengthBefore = box().text().size();
        TypeText(frame_, QStringLiteral("m"));
        // With a fixed size the font never shrinks. A key is taken exactly when the cursor stood
        // left of the limit before it.
        EXPECT_EQ(box().text().size() > lengthBefore, cursorBefore < limit);
    }
    EXPECT_EQ(box().fontSize(), 12);
    EXPECT_EQ(frame_.findChild<QLabel*>("cLabelInput")->font().pointSize(), 12);
    EXPECT_GE(cursor->x(), limit);
}

TEST_F(InputFrameTest, BelongTakesOnlyTheCharactersOfANumber) {
    prepare(u"{Q=belong}Q", u"-3<>0");
    // Letters and Tab are refused outright, so forwardKey returns false for them.
    EXPECT_FALSE(frame_.forwardKey(Qt::Key_A, QStringLiteral("a")));
    EXPECT_FALSE(frame_.forwardKey(Qt::Key_Tab, QStringLiteral("\t")));
    // Only the characters of a number survive: x, y and the Cyrillic letter are filtered out,
    // which leaves -2,5.
    TypeText(frame_, QStringLiteral("x-2y,5ж"));
    EXPECT_EQ(shownText(), QStringLiteral("-2,5"));
    EXPECT_EQ(checker().GivenAnswerShown(), "-2,5");
    EXPECT_EQ(checker().GivenAnswer(), checker().ExpectedAnswer());
    PressBackspace(frame_);
    PressBackspace(frame_);
    // The two backspaces remove ",5", and a point is then typed. The box shows the point as typed,
    // while the checker's shown form uses a comma.
    TypeText(frame_, QStringLiteral(".75"));
    EXPECT_EQ(shownText(), QStringLiteral("-2.75"));
    EXPECT_EQ(checker().GivenAnswerShown(), "-2,75");
}

// Holds the question params, the text expected both on screen and in the checker, and whether that
// text should equal the expected answer.
struct CaseCase {
    const char16_t* params;
    const char16_t* shown;
    bool right;
};

class InputLetterCaseTest : public InputFrameTest,
                            public ::testing::WithParamInterface<CaseCase> {};

TEST_P(InputLetterCaseTest, LettersAreShownAndCheckedAsTheQuestionAsks) {
    const CaseCase& c = GetParam();
    prepare(u"{Q=input}Q", u"Ответ", c.params);
    TypeText(frame_, QStringLiteral("ОТВЕТ"));
    EXPECT_EQ(shownText(), QString::fromUtf16(c.shown));
    EXPECT_EQ(checker().GivenAnswer(), Cp1251(c.shown));
    EXPECT_EQ(checker().GivenAnswer() == checker().ExpectedAnswer(), c.right);
}

// With no params, typed capitals are lowercased and match the answer. With register=yes, or with
// the Cyrillic-spelled parameter, the capitals are kept and do not match the mixed-case answer.
INSTANTIATE_TEST_SUITE_P(Register, InputLetterCaseTest,
                         ::testing::Values(CaseCase{u"", u"ответ", true},
                                           CaseCase{u"register=yes", u"ОТВЕТ", false},
                                           CaseCase{u"регистр=да", u"ОТВЕТ", false}));

TEST_F(InputFrameTest, EnterNeitherTypesNorChecks) {
    prepare(u"{Q=input}Q", u"a");
    TypeText(frame_, QStringLiteral("ab"));
    // Return is accepted but adds nothing to the box or to the given answer.
    EXPECT_TRUE(frame_.forwardKey(Qt::Key_Return, QStringLiteral("\r")));
    EXPECT_EQ(box().text(), "ab");
    EXPECT_EQ(checker().GivenAnswer(), "ab");
}

TEST_F(InputFrameTest, ATabIsTypedLikeAnyOtherCharacter) {
    prepare(u"{Q=input}Q", u"a\tb");
    TypeText(frame_, QStringLiteral("a"));
    // Unlike in the range frame, Tab here goes into the text, so an answer containing a tab can
    // match.
    EXPECT_TRUE(frame_.forwardKey(Qt::Key_Tab, QStringLiteral("\t")));
    TypeText(frame_, QStringLiteral("b"));
    EXPECT_EQ(box().text(), "a\tb");
    EXPECT_EQ(checker().GivenAnswer(), checker().ExpectedAnswer());
}

TEST_F(InputFrameTest, AResizeTypesTheTextAgainAtTheNewWidth) {
    prepare(u"{Q=input}Q", u"a");
    frame_.show();
    TypeText(frame_, QString(40, QLatin1Char('W')));
    const int narrowSize = box().fontSize();
    ASSERT_LT(narrowSize, 16);
    // At 1280 by 900 the box becomes 880 wide and sits 154 pixels above the bottom, so the 40
    // characters are fitted again at a larger size.
    frame_.resize(1280, 900);
    EXPECT_EQ(box().geometry(), QRect(200, 900 - 154, 880, 80));
    // The box shows lowercase w because, without a register parameter, letters are lowercased.
    EXPECT_EQ(box().text(), QByteArray(40, 'w'));
    EXPECT_GT(box().fontSize(), narrowSize);
    EXPECT_TRUE(frame_.findChild<QWidget*>("cPanelCursor")->isVisibleTo(&frame_));
    frame_.resize(857, 474);
    // Returning to the original size gives back exactly the earlier font size, so the fit depends
    // on the width and the text, not on earlier sizes.
    EXPECT_EQ(box().fontSize(), narrowSize);
    EXPECT_EQ(box().typedText(), QByteArray(40, 'w'));
    EXPECT_EQ(checker().GivenAnswer(), QByteArray(40, 'w'));
    PressBackspace(frame_);
    EXPECT_EQ(box().typedText(), QByteArray(39, 'w'));
}

TEST_F(InputFrameTest, TheNoteMakesRoomForTabsAndThePicture) {
    prepare(u"{Q=input}Q", u"a", u"text=t.txt");
    // A text tab narrows the note from 825 by 55 to 770, which leaves the column at 857 - 55 where
    // the tabs stand.
    EXPECT_EQ(frame_.findChild<QLabel*>("cLabelNote")->width(), 770);
    QuestionRow row = test::MakeQuestion(u"{Q=input}Q", {u"a"}, u"text=t.txt");
    // Preparing again with a picture reserves the picture panel's 321-pixel width beside the note.
    host_.prepare(frame_, row, QuestionKind::Input, true);
    EXPECT_EQ(frame_.findChild<QLabel*>("cLabelNote")->width(), 809 - 321);
    // The text tab drops below the picture: a 16-pixel top margin, the 240-pixel picture height
    // and an 8-pixel gap.
    EXPECT_EQ(frame_.findChild<QLabel*>("cImageLinkText")->pos(), QPoint(802, 16 + 240 + 8));
}

TEST_F(InputFrameTest, FixedSizesComeFromTheSettingsWithinReadableBounds) {
    host_.settings_.StaticAnswer = true;
    host_.settings_.FontSizeAnswer = -4;
    host_.settings_.StaticDescription = true;
    host_.settings_.FontSizeDescription = 1000000;
    frame_.applyStaticFonts();
    prepare(u"{Q=input}Q", u"a", u"", u"Примечание");
    // Out-of-range settings are clamped: the answer size of -4 becomes 1, and the description size
    // of 1000000 becomes 72.
    EXPECT_EQ(box().fontSize(), 1);
    EXPECT_EQ(frame_.findChild<QLabel*>("cLabelNote")->font().pointSize(), 72);
    TypeText(frame_, QStringLiteral("abc"));
    EXPECT_EQ(box().text(), "abc");
}

TEST_F(InputFrameTest, ResetEmptiesAndHidesEverythingAndKeysAreIgnoredThen) {
    prepare(u"{Q=input}Q", u"a", u"", u"Примечание");
    TypeText(frame_, QStringLiteral("abc"));
    frame_.reset();
    EXPECT_TRUE(box().text().isEmpty());
    EXPECT_TRUE(box().typedText().isEmpty());
    EXPECT_FALSE(box().isVisibleTo(&frame_));
    EXPECT_FALSE(frame_.findChild<QLabel*>("cLabelNote")->isVisibleTo(&frame_));
    EXPECT_FALSE(frame_.findChild<QTimer*>("cTimerFlash")->isActive());
    EXPECT_FALSE(frame_.forwardKey(Qt::Key_A, QStringLiteral("a")));
    // Reset clears the box but leaves the checker's last given answer as it was.
    EXPECT_EQ(checker().GivenAnswer(), "abc");
}

TEST_F(InputFrameTest, TheBoxLightsUpUnderTheMouse) {
    prepare(u"{Q=input}Q", u"a");
    auto* corner = frame_.findChild<QLabel*>("cImageInput1");
    auto* text = frame_.findChild<QLabel*>("cLabelInput");
    const SkinColors& colours = host_.theme().values().Colors;
    const auto picture = [this](const char* name) {
        return host_.themeFolder().picture(QString::fromLatin1(name)).toImage();
    };
    EXPECT_EQ(corner->pixmap().toImage(), picture("edit1n0.png"));
    // An enter event sent straight to the box swaps the frame pictures to their n1 variants and
    // the text to the active colour. The leave event restores the n0 pictures and the normal
    // colour.
    QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
    QCoreApplication::sendEvent(&box(), &enter);
    EXPECT_EQ(corner->pixmap().toImage(), picture("edit1n1.png"));
    EXPECT_EQ(frame_.findChild<QLabel*>("cImageInput4")->pixmap().toImage(),
              picture("edit4n1.png"));
    EXPECT_EQ(text->palette().color(QPalette::WindowText),
              WindowQColor(colours.AnswerActiveFontColor));
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(&box(), &leave);
    EXPECT_EQ(corner->pixmap().toImage(), picture("edit1n0.png"));
    EXPECT_EQ(text->palette().color(QPalette::WindowText), WindowQColor(colours.AnswerFontColor));
}

TEST_F(InputFrameTest, ABoxUnderTheRestingPointerLightsUpFromTheSecondQuestionOn) {
    frame_.show();
    prepare(u"{Q=input}Q", u"a");
    // Moves the real pointer over the middle of the box, so that later prepares find it resting
    // there.
    QCursor::setPos(box().mapToGlobal(QPoint(100, 40)));
    const auto cornerIs = [this](const char* name) {
        return frame_.findChild<QLabel*>("cImageInput1")->pixmap().toImage() ==
               host_.themeFolder().picture(QString::fromLatin1(name)).toImage();
    };
    // On the first question the box stays unlit even with the pointer over it. With firstQuestion
    // cleared it lights up. Once the pointer moves to 5,5 in the frame, outside the box, it stays
    // unlit again.
    prepare(u"{Q=input}Q", u"a");
    EXPECT_TRUE(cornerIs("edit1n0.png"));
    host_.firstQuestion = false;
    prepare(u"{Q=input}Q", u"a");
    EXPECT_TRUE(cornerIs("edit1n1.png"));
    QCursor::setPos(frame_.mapToGlobal(QPoint(5, 5)));
    prepare(u"{Q=input}Q", u"a");
    EXPECT_TRUE(cornerIs("edit1n0.png"));
}

TEST_F(InputFrameTest, TheFramePicturesEncloseTheBox) {
    prepare(u"{Q=input}Q", u"a");
    frame_.show();
    // The eight pictures run clockwise from the top-left corner: 18-pixel corners, 421-pixel top
    // and bottom edges and 44-pixel sides. Together they make 18+421+18 by 18+44+18, that is 457
    // by 80, the size of the box.
    const QList<QRect> places = {
        {0, 0, 18, 18},    {18, 0, 421, 18},  {439, 0, 18, 18}, {439, 18, 18, 44},
        {439, 62, 18, 18}, {18, 62, 421, 18}, {0, 62, 18, 18},  {0, 18, 18, 44},
    };
    for (int piece = 0; piece < places.size(); ++piece) {
        const QString name = QStringLiteral("cImageInput%1").arg(piece + 1);
        EXPECT_EQ(frame_.findChild<QLabel*>(name)->geometry(), places[piece]) << piece + 1;
    }
}

// A range frame has two boxes, two cursors and two captions, named with the suffix 1 or 2, while
// activeBoxIndex counts the boxes from 0.
class RangeFrameTest : public ::testing::Test {
protected:
    void prepare(const char16_t* answer, const char16_t* params = u"") {
        host_.prepare(frame_, test::MakeQuestion(u"{Q=range}Q", {answer}, params),
                      QuestionKind::Range);
    }
    TEntryBox& box(int number) {
        return *frame_.findChild<TEntryBox*>(QStringLiteral("cPanelInput%1").arg(number));
    }
    QWidget* cursor(int number) {
        return frame_.findChild<QWidget*>(QStringLiteral("cPanelCursor%1").arg(number));
    }
    QLabel* caption(int number) {
        return frame_.findChild<QLabel*>(QStringLiteral("cLabelRange%1").arg(number));
    }

    test::FakeFrameHost host_;
    TcFrameRange frame_{host_};
};

TEST_F(RangeFrameTest, TabAlternatesTheBoxesAndBothMakeTheAnswer) {
    prepare(u"5<>10");
    EXPECT_EQ(frame_.activeBoxIndex(), 0);
    TypeText(frame_, QStringLiteral("5"));
    EXPECT_TRUE(frame_.forwardKey(Qt::Key_Tab, QStringLiteral("\t")));
    EXPECT_EQ(frame_.activeBoxIndex(), 1);
    EXPECT_FALSE(cursor(1)->isVisibleTo(&frame_));
    EXPECT_TRUE(cursor(2)->isVisibleTo(&frame_));
    TypeText(frame_, QStringLiteral("10"));
    EXPECT_EQ(box(1).text(), "5");
    EXPECT_EQ(box(2).text(), "10");
    EXPECT_EQ(host_.checker().GivenAnswer(), host_.checker().ExpectedAnswer());
    frame_.forwardKey(Qt::Key_Tab, QStringLiteral("\t"));
    EXPECT_EQ(frame_.activeBoxIndex(), 0);
    TypeText(frame_, QStringLiteral("0"));
    // Typing 0 after Tab returns to the first box appends to its 5, so the answer becomes 50
    // joined to 10 by <>.
    EXPECT_EQ(host_.checker().GivenAnswer(), "50<>10");
    EXPECT_TRUE(cursor(1)->isVisibleTo(&frame_));
    EXPECT_FALSE(cursor(2)->isVisibleTo(&frame_));
}

TEST_F(RangeFrameTest, OnlyTheActiveBoxCursorFlashes) {
    prepare(u"5<>10");
    frame_.flashCursor();
    frame_.flashCursor();
    // Two ticks move the first cursor from shade 4 to 3, while the inactive second cursor rests at
    // 5.
    EXPECT_EQ(CursorColour(frame_, "cPanelCursor1"), ThemeCursorColour(host_, 3));
    EXPECT_EQ(CursorColour(frame_, "cPanelCursor2"), ThemeCursorColour(host_, 5));
    frame_.forwardKey(Qt::Key_Tab, QStringLiteral("\t"));
    frame_.flashCursor();
    EXPECT_EQ(CursorColour(frame_, "cPanelCursor1"), ThemeCursorColour(host_, 3));
    // After Tab, one tick moves the second cursor to 4, and the first keeps the 3 it had.
    EXPECT_EQ(CursorColour(frame_, "cPanelCursor2"), ThemeCursorColour(host_, 4));
}

TEST_F(RangeFrameTest, AClickOnABoxOrItsTextMakesItActive) {
    prepare(u"5<>10");
    frame_.show();
    QTest::mouseClick(frame_.findChild<QLabel*>("cLabelInput2"), Qt::LeftButton);
    EXPECT_EQ(frame_.activeBoxIndex(), 1);
    TypeText(frame_, QStringLiteral("7"));
    EXPECT_EQ(box(2).text(), "7");
    // Clicks the middle of the first box itself rather than its label.
    QTest::mouseClick(&box(1), Qt::LeftButton, {}, QPoint(100, 40));
    EXPECT_EQ(frame_.activeBoxIndex(), 0);
    QTest::mouseClick(frame_.findChild<QLabel*>("cImageInput13"), Qt::LeftButton);
    EXPECT_EQ(frame_.activeBoxIndex(), 0);
}

TEST_F(RangeFrameTest, CaptionsComeFromTheQuestionOrDefault) {
    prepare(u"5<>10");
    EXPECT_EQ(caption(1)->text(), QStringLiteral("от"));
    EXPECT_EQ(caption(2)->text(), QStringLiteral("до"));
    // The from key and the Cyrillic-keyed parameter set the captions. The long first caption must
    // fit within 113 pixels, while the short second one keeps 16 points.
    prepare(u"5<>10", u"from=Нижняя граница; до=верх");
    EXPECT_EQ(caption(1)->text(), QStringLiteral("Нижняя граница"));
    EXPECT_EQ(caption(2)->text(), QStringLiteral("верх"));
    EXPECT_LE(caption(1)->fontMetrics().horizontalAdvance(caption(1)->text()), 113);
    EXPECT_EQ(caption(2)->font().pointSize(), 16);
    EXPECT_TRUE(caption(1)->isVisibleTo(&frame_));
}

TEST_F(RangeFrameTest, BoxesAndCaptionsStayCentredAsTheFrameWidens) {
    prepare(u"5<>10");
    frame_.show();
    struct Case {
        int width;
        int shift;
    };
    // The shift follows half the width added beyond 857: 858 still gives 0, 859 gives 1, 861 gives
    // 2 and 1280 gives 212.
    for (const Case c : {Case{857, 0}, Case{858, 0}, Case{859, 1}, Case{861, 2}, Case{1280, 212}}) {
        frame_.resize(c.width, 600);
        EXPECT_EQ(box(1).geometry(), QRect(c.shift + 144, 600 - 154, 257, 80)) << c.width;
        EXPECT_EQ(box(2).pos(), QPoint(c.shift + 528, 600 - 154)) << c.width;
        EXPECT_EQ(caption(1)->pos(), QPoint(c.shift + 24, 600 - 154)) << c.width;
        EXPECT_EQ(caption(2)->pos(), QPoint(c.shift + 408, 600 - 154)) << c.width;
    }
}

TEST_F(RangeFrameTest, AFixedAnswerSizeReachesTheEntriesAndTheCaptions) {
    host_.settings_.StaticAnswer = true;
    host_.settings_.FontSizeAnswer = 10;
    frame_.applyStaticFonts();
    // A long caption would normally shrink, but with a fixed answer size it keeps the set 10
    // points, as the entries do.
    prepare(u"5<>10", u"from=Очень длинная подпись");
    EXPECT_EQ(caption(1)->font().pointSize(), 10);
    EXPECT_EQ(caption(2)->font().pointSize(), 10);
    EXPECT_EQ(box(1).fontSize(), 10);
    EXPECT_EQ(box(2).fontSize(), 10);
}

// Screenshots at the design size and a larger one, with the theme's background.
class EntryScreenshotTest : public ::testing::Test {
protected:
    // The cursor mid-way through its cycle, so that it shows.
    static void save(TcEntryFrame& frame, const QString& name) {
        // Four ticks run steps 0 to 3, which leaves the cursor at shade 1, the far end of the
        // fade.
        for (int step = 0; step < 4; ++step) {
            frame.flashCursor();
        }
        const QDir screenshots(QString::fromUtf8(QUILMAR_SCREENSHOT_DIR));
        // QUILMAR_SCREENSHOT_DIR comes from the build; mkpath creates the folder when it is
        // missing.
        ASSERT_TRUE(screenshots.mkpath(QStringLiteral(".")));
        EXPECT_TRUE(frame.grab().save(screenshots.filePath(name)));
    }

    test::FakeFrameHost host_;
};

TEST_F(EntryScreenshotTest, InputAtItsSmallestFontAndWide) {
    TcFrameInput frame(host_);
    QuestionRow row = test::MakeQuestion(u"{Q=input}Q", {u"a"});
    row.Notes = Cp1251(u"Ответ пишется одним словом; Регистр букв не важен\\nи пробелы тоже");
    frame.show();
    host_.prepare(frame, row, QuestionKind::Input);
    TypeText(frame, QStringLiteral("Очень длинный ответ, который не помещается в поле целиком "
                                   "при обычном размере шрифта и продолжается дальше, и дальше, "
                                   "пока не кончится место"));
    // Confirms that the long answer reached the smallest size of 6, so the first screenshot shows
    // that size.
    ASSERT_EQ(frame.findChild<TEntryBox*>("cPanelInput")->fontSize(), 6);
    save(frame, QStringLiteral("frame-input.png"));
    frame.resize(1280, 900);
    save(frame, QStringLiteral("frame-input-wide.png"));
}

TEST_F(EntryScreenshotTest, RangeAndBelong) {
    TcFrameRange range(host_);
    range.show();
    QuestionRow row = test::MakeQuestion(u"{Q=range}Q", {u"5<>10"}, u"from=Нижняя граница");
    row.Notes = Cp1251(u"Границы пишутся целыми числами");
    host_.prepare(range, row, QuestionKind::Range);
    TypeText(range, QStringLiteral("5"));
    range.forwardKey(Qt::Key_Tab, QStringLiteral("\t"));
    TypeText(range, QStringLiteral("10"));
    save(range, QStringLiteral("frame-range.png"));

    // Reuses the same host; its prepare replaces the stored row and the shuffle for the new frame.
    TcFrameInput belong(host_);
    belong.show();
    host_.prepare(belong, test::MakeQuestion(u"{Q=belong}Q", {u"-3<>0"}), QuestionKind::Belong);
    TypeText(belong, QStringLiteral("-2,5"));
    save(belong, QStringLiteral("frame-belong.png"));
}

}  // namespace
}  // namespace quilmar
