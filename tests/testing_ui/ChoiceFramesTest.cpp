/*
 * Tests the three answer frames (single choice, multiple choice and true or false) through a fake
 * host. Each test has the host prepare a question row into a frame, then drives the frame with
 * synthetic mouse and enter or leave events. It then reads back the checker's given answer, the
 * recorded submitAnswer actions, which theme picture each option shows, and the labels' geometry
 * and fonts. Labels are found by object name, so a frame's child names are part of what is
 * checked. The frame is shown before any visibility check, and parameterised suites pin exact
 * pixel layouts and font sizes for given frame, picture and settings.
 */
#include "testing/ui/TcFrameFact.h"
#include "testing/ui/TcFrameMultiple.h"
#include "testing/ui/TcFrameSingle.h"

#include "base/Cp1251.h"
#include "support/QuestionRows.h"
#include "support/Screenshots.h"
#include "testing_ui/FakeFrameHost.h"
#include "widgets/Theme.h"

#include <QCursor>
#include <QEnterEvent>
#include <QLabel>
#include <QTest>

#include <gtest/gtest.h>

namespace quilmar {
namespace {

// Looks the label up among all descendants by object name. A miss records a non-fatal failure that
// names the label, so the test carries on and the caller gets nullptr.
QLabel* child(const QWidget& frame, const QString& name) {
    auto* found = frame.findChild<QLabel*>(name);
    EXPECT_NE(found, nullptr) << name.toStdString();
    return found;
}

// Choice frames number their options from 1. The fact frame uses 1 for the true option and 0 for
// the false one.
QLabel* answerPicture(const QWidget& frame, int number) {
    return child(frame, QStringLiteral("cImageAnswer%1").arg(number));
}

QLabel* answerText(const QWidget& frame, int number) {
    return child(frame, QStringLiteral("cLabelAnswer%1").arg(number));
}

// Clicks at the centre of the control's own rectangle, in its local coordinates, so the frame's
// layout position does not matter.
void click(QWidget* control) {
    QTest::mouseClick(control, Qt::LeftButton, {}, control->rect().center());
}

// What the platform delivers for a double click: press, release, double click, release.
void doubleClick(QWidget* control) {
    // The closing release is sent on its own so that a frame acting on releases sees one after the
    // double click, as the moving-on test needs.
    const QPoint centre = control->rect().center();
    QTest::mouseClick(control, Qt::LeftButton, {}, centre);
    QTest::mouseDClick(control, Qt::LeftButton, {}, centre);
    QTest::mouseRelease(control, Qt::LeftButton, {}, centre);
}

// Builds the enter event with the centre in local, window and global coordinates and sends it
// straight to the control, so hover handling runs without moving the real cursor.
void pointerEnters(QWidget* control) {
    const QPointF centre = control->rect().center();
    QEnterEvent enter(centre, control->mapTo(control->window(), centre),
                      control->mapToGlobal(centre));
    QApplication::sendEvent(control, &enter);
}

// A plain Leave event carries no position; the frame only learns that the pointer has gone.
void pointerLeaves(QWidget* control) {
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(control, &leave);
}

class ChoiceFrameTest : public ::testing::Test {
protected:
    // Which of the four theme pictures (<stem>0 to <stem>3) the option picture shows.
    int shownState(QLabel* picture, const QString& stem) const {
        const QImage shown = picture->pixmap().toImage();
        for (int state = 0; state < 4; ++state) {
            const QString name = stem + QString::number(state) + QStringLiteral(".png");
            if (shown == host_.themeFolder().picture(name, true).toImage()) {
                return state;
            }
        }
        return -1;
    }

    // QLabel draws its text in the WindowText role, so this is the colour the option text appears
    // in.
    QColor textColour(QLabel* text) const { return text->palette().color(QPalette::WindowText); }
    // Takes a pointer to a SkinColors member so each test names the theme colour it expects, read
    // from the host's current theme.
    QColor themeColour(quint32 SkinColors::*colour) const {
        return WindowQColor(host_.theme().values().Colors.*colour);
    }

    // Lives in the base class, so it is fully built before any derived frame_ that takes it in its
    // constructor.
    test::FakeFrameHost host_;
};

// ---------------------------------------------------------------- single choice

class SingleFrameTest : public ChoiceFrameTest {
protected:
    void SetUp() override {
        // Three options with the second marked {A} as correct, so rows 4 and 5 must stay hidden.
        // Showing the frame makes isVisible meaningful.
        host_.prepare(frame_,
                      test::MakeQuestion(u"{Q=single}Столица?", {u"Лион", u"{A}Париж", u"Ницца"}),
                      QuestionKind::Single);
        frame_.show();
    }

    // Single-choice options use the radio pictures, while the other frames use the check pictures.
    int state(int number) const { return shownState(answerPicture(frame_, number), "radio"); }

    // Built after host_ in the base, which it keeps a reference to through its constructor
    // argument.
    TcFrameSingle frame_{host_};
};

TEST_F(SingleFrameTest, ShowsItsAnswersOnlyAndNothingIsChosenBeforeAClick) {
    for (int number = 1; number <= 5; ++number) {
        const bool shown = number <= 3;
        EXPECT_EQ(answerPicture(frame_, number)->isVisible(), shown) << number;
        EXPECT_EQ(answerText(frame_, number)->isVisible(), shown) << number;
        if (shown) {
            EXPECT_EQ(state(number), 0);
        }
    }
    EXPECT_EQ(answerText(frame_, 2)->text(), QStringLiteral("Париж"));
    // A given answer of "0" means nothing is chosen yet. The expected "2" is the 1-based row of
    // the {A} option.
    EXPECT_EQ(host_.checker().GivenAnswer(), "0");
    EXPECT_EQ(host_.checker().ExpectedAnswer(), "2");
}

TEST_F(SingleFrameTest, AClickChoosesOneOptionAndUnchoosesTheOthers) {
    // The pointer is still over option 1 after the click, so it shows 3; the leave event drops it
    // to chosen-only, 1.
    click(answerText(frame_, 1));
    EXPECT_EQ(host_.checker().GivenAnswer(), "1");
    EXPECT_EQ(state(1), 3);
    pointerLeaves(answerText(frame_, 1));
    EXPECT_EQ(state(1), 1);

    // Choosing option 3 through its picture unchooses option 1. A single click never submits.
    click(answerPicture(frame_, 3));
    EXPECT_EQ(host_.checker().GivenAnswer(), "3");
    EXPECT_EQ(state(1), 0);
    EXPECT_EQ(state(3), 3);
    EXPECT_TRUE(host_.actions.filter("submitAnswer").isEmpty());
}

TEST_F(SingleFrameTest, ADoubleClickSubmitsTheOptionOnce) {
    // Option 2 is the correct one, so the single submission must come out Right.
    doubleClick(answerText(frame_, 2));
    EXPECT_EQ(host_.actions.filter("submitAnswer").size(), 1);
    EXPECT_EQ(host_.lastOutcome, SubmitOutcome::Right);
}

// A testing window that moves on to the next question as soon as an answer is submitted.
class MovingOnHost : public test::FakeFrameHost {
public:
    // Prepares the next question inside the submission, so the release that ends the double click
    // reaches a frame already showing new options.
    void submitAnswer() override {
        FakeFrameHost::submitAnswer();
        prepare(*frame, test::MakeQuestion(u"{Q=single}Следующий?", {u"{A}да", u"нет"}),
                QuestionKind::Single);
    }

    // Must be set before any submission, because submitAnswer dereferences it.
    TcFrameSingle* frame = nullptr;
};

TEST(SingleFrameMovingOnTest, TheReleaseEndingADoubleClickChoosesNothingOnTheNextQuestion) {
    MovingOnHost host;
    TcFrameSingle frame(host);
    host.frame = &frame;
    host.prepare(frame, test::MakeQuestion(u"{Q=single}Q", {u"a", u"{A}b"}), QuestionKind::Single);
    frame.show();
    // The double click submits, and the trailing release lands on option 2 of the new question.
    // The given answer staying "0" shows that release chose nothing, while the later click still
    // chooses normally.
    doubleClick(answerText(frame, 2));
    EXPECT_EQ(host.lastOutcome, SubmitOutcome::Right);
    EXPECT_EQ(host.checker().GivenAnswer(), "0");
    click(answerText(frame, 1));
    EXPECT_EQ(host.checker().GivenAnswer(), "1");
}

TEST_F(SingleFrameTest, ResetEmptiesAndHidesEveryOption) {
    // Chooses an option first, so the check below shows that reset also clears a chosen picture
    // back to state 0.
    click(answerText(frame_, 2));
    frame_.reset();
    for (int number = 1; number <= 5; ++number) {
        EXPECT_FALSE(answerText(frame_, number)->isVisible());
        EXPECT_FALSE(answerPicture(frame_, number)->isVisible());
        EXPECT_TRUE(answerText(frame_, number)->text().isEmpty());
        EXPECT_EQ(state(number), 0);
    }
}

// ---------------------------------------------------------------- multiple choice

class MultipleFrameTest : public ChoiceFrameTest {
protected:
    void SetUp() override {
        // Options 1 and 3 are marked correct. The given answer is one 0 or 1 per row for all five
        // rows, including the unused fifth row.
        host_.prepare(frame_,
                      test::MakeQuestion(u"{Q=multiple}Чётные?", {u"{A}2", u"3", u"{A}4", u"5"}),
                      QuestionKind::Multiple);
        frame_.show();
    }

    int state(int number) const { return shownState(answerPicture(frame_, number), "check"); }

    TcFrameMultiple frame_{host_};
};

TEST_F(MultipleFrameTest, EachClickFlipsOneTick) {
    // "10100" records ticks on rows 1 and 3. Those match the {A} options exactly, so submit
    // returns Right.
    click(answerText(frame_, 1));
    click(answerPicture(frame_, 3));
    EXPECT_EQ(host_.checker().GivenAnswer(), "10100");
    EXPECT_EQ(state(1), 3);
    EXPECT_EQ(state(3), 3);
    EXPECT_EQ(state(2), 0);
    EXPECT_EQ(host_.checker().submit(), SubmitOutcome::Right);
}

TEST_F(MultipleFrameTest, TickingTwiceLeavesNothingToSubmit) {
    // The second click clears the tick, giving "00000". With nothing ticked, submit is Ignored
    // rather than judged.
    click(answerText(frame_, 2));
    click(answerText(frame_, 2));
    EXPECT_EQ(host_.checker().GivenAnswer(), "00000");
    EXPECT_EQ(state(2), 2);  // the pointer is still on it
    pointerLeaves(answerText(frame_, 2));
    EXPECT_EQ(state(2), 0);
    EXPECT_EQ(host_.checker().submit(), SubmitOutcome::Ignored);
}

TEST_F(MultipleFrameTest, ADoubleClickOnlyTicksTwice) {
    // Press and release tick the option, and the double-click event ticks it back, so nothing is
    // ticked and, unlike the single frame, nothing is submitted.
    doubleClick(answerText(frame_, 4));
    EXPECT_EQ(host_.checker().GivenAnswer(), "00000");
    EXPECT_EQ(state(4), 2);
    EXPECT_TRUE(host_.actions.filter("submitAnswer").isEmpty());
}

TEST_F(MultipleFrameTest, TheMouseOverAnOptionUnderlinesItsTextInTheActiveColour) {
    QLabel* text = answerText(frame_, 1);
    // The pointer enters the picture, not the text, yet the text label takes the hover styling
    // too: underlined, bold and in the active colour.
    pointerEnters(answerPicture(frame_, 1));
    EXPECT_EQ(state(1), 2);
    EXPECT_TRUE(text->font().underline());
    EXPECT_TRUE(text->font().bold());
    EXPECT_EQ(textColour(text), themeColour(&SkinColors::AnswerActiveFontColor));

    click(answerPicture(frame_, 1));
    EXPECT_EQ(state(1), 3);
    // After leaving, the chosen option keeps its bold font but loses the underline and returns to
    // the plain answer colour.
    pointerLeaves(answerPicture(frame_, 1));
    EXPECT_EQ(state(1), 1);
    EXPECT_FALSE(text->font().underline());
    EXPECT_TRUE(text->font().bold());
    EXPECT_EQ(textColour(text), themeColour(&SkinColors::AnswerFontColor));
}

TEST(ChoiceFrameHoverTest,
     AnOptionUnderTheRestingPointerIsDrawnUnderTheMouseAfterTheFirstQuestion) {
    // Runs once as the first question and once as a later one. The cursor is put over option 2
    // between two prepares, so only the second prepare can see it.
    for (const bool firstQuestion : {true, false}) {
        test::FakeFrameHost host;
        host.firstQuestion = firstQuestion;
        TcFrameMultiple frame(host);
        frame.show();
        const QuestionRow row = test::MakeQuestion(u"{Q=multiple}Q", {u"{A}a", u"b"});
        host.prepare(frame, row, QuestionKind::Multiple);
        QLabel* text = answerText(frame, 2);
        QCursor::setPos(text->mapToGlobal(text->rect().center()));
        host.prepare(frame, row, QuestionKind::Multiple);
        // Only a later question underlines the option already under the resting pointer; on the
        // first question nothing is underlined.
        EXPECT_EQ(text->font().underline(), !firstQuestion) << firstQuestion;
        EXPECT_FALSE(answerText(frame, 1)->font().underline());
    }
    // The real cursor position is global, so it is moved off-screen to keep later tests from
    // starting with an option under the pointer.
    QCursor::setPos(-100, -100);  // out of the way of the other tests
}

// ---------------------------------------------------------------- true or false

class FactFrameTest : public ChoiceFrameTest {
protected:
    // The fact row has one answer cell. The params string can set captions or tabs, and the notes
    // are stored Cp1251-encoded like the rest of the row.
    void prepare(const char16_t* answer, const char16_t* params, const char16_t* notes = u"") {
        QuestionRow row = test::MakeQuestion(u"{Q=fact}Верно ли?", {answer}, params);
        row.Notes = Cp1251(notes);
        host_.prepare(frame_, row, QuestionKind::Fact);
        frame_.show();
    }

    int state(int number) const { return shownState(answerPicture(frame_, number), "check"); }
    QLabel* note() const { return child(frame_, QStringLiteral("cLabelNote")); }

    TcFrameFact frame_{host_};
};

TEST_F(FactFrameTest, ShowsTheCaptionsAndAClickChoosesOne) {
    // The params give "true=" and "false=" captions: row 1 shows the true caption and row 0 the
    // false one. The given answer stays empty until a click.
    prepare(u"истина", u"true=Верно; false=Неверно");
    EXPECT_EQ(answerText(frame_, 1)->text(), QStringLiteral("Верно"));
    EXPECT_EQ(answerText(frame_, 0)->text(), QStringLiteral("Неверно"));
    EXPECT_TRUE(host_.checker().GivenAnswer().isEmpty());

    click(answerPicture(frame_, 0));
    // The given answer is the chosen caption itself, in Cp1251, not a row number.
    EXPECT_EQ(FromCp1251(host_.checker().GivenAnswer()), QStringLiteral("Неверно"));
    EXPECT_EQ(state(0), 3);
    EXPECT_EQ(state(1), 0);
    // Leaving first means that, once unchosen, option 0 shows plain 0 instead of the hover state
    // 2.
    pointerLeaves(answerPicture(frame_, 0));
    click(answerText(frame_, 1));
    EXPECT_EQ(FromCp1251(host_.checker().GivenAnswer()), QStringLiteral("Верно"));
    EXPECT_EQ(state(0), 0);
    EXPECT_EQ(state(1), 3);
    EXPECT_TRUE(host_.actions.filter("submitAnswer").isEmpty());
}

TEST_F(FactFrameTest, ADoubleClickChoosesAndSubmits) {
    // With empty params the frame falls back to its own captions, Да for true and Нет for false.
    prepare(u"True", u"");
    EXPECT_EQ(answerText(frame_, 1)->text(), QStringLiteral("Да"));
    EXPECT_EQ(answerText(frame_, 0)->text(), QStringLiteral("Нет"));
    doubleClick(answerText(frame_, 0));
    EXPECT_EQ(host_.actions.filter("submitAnswer").size(), 1);
    EXPECT_EQ(host_.lastOutcome, SubmitOutcome::Right);
}

TEST_F(FactFrameTest, TheNoteIsABulletedListWithItsLineBreaks) {
    // The notes are split at "; " into bulleted lines. The escaped \n inside the source string
    // becomes a line break that gets no bullet of its own.
    prepare(u"true", u"", u"Первое; Второе\\nстрока");
    EXPECT_TRUE(note()->isVisible());
    EXPECT_EQ(note()->text(), QStringLiteral("• Первое\n• Второе\nстрока"));
    frame_.reset();
    EXPECT_FALSE(note()->isVisible());
    EXPECT_TRUE(note()->text().isEmpty());
    EXPECT_FALSE(answerText(frame_, 1)->isVisible());
}

TEST_F(FactFrameTest, ALongNoteAndALongCaptionAreFitted) {
    // The frame is not shown here: fitting works from the label sizes set by prepare alone.
    QuestionRow row =
        test::MakeQuestion(u"{Q=fact}Q", {u"true"}, u"true=Совершенно верное утверждение");
    row.Notes = ToCp1251(QStringLiteral("длинное примечание ").repeated(80));
    host_.prepare(frame_, row, QuestionKind::Fact);
    // The long note and the long true caption are shrunk below the 16-point default until the
    // caption fits the 137-pixel label. The short false caption keeps 16.
    EXPECT_LT(note()->font().pointSize(), 16);
    EXPECT_LT(answerText(frame_, 1)->font().pointSize(), 16);
    EXPECT_LE(answerText(frame_, 1)->fontMetrics().horizontalAdvance(answerText(frame_, 1)->text()),
              137);
    EXPECT_EQ(answerText(frame_, 0)->font().pointSize(), 16);
}

// ---------------------------------------------------------------- layout

QByteArray longOption() {
    // Twelve repeats are far too long for one row at the default size, forcing the frame to shrink
    // the font.
    return ToCp1251(QStringLiteral("очень длинный вариант ответа ").repeated(12));
}

// Expected text-label widths for rows 1 to 5, for a given frame size, picture size and whether a
// tab parameter is present.
struct WidthCase {
    const char* name;
    QSize frame;
    QSize picture;  // empty: no picture
    bool tab;
    std::array<int, 5> widths;
};

class OptionWidthTest : public ::testing::TestWithParam<WidthCase> {};

TEST_P(OptionWidthTest, TextsBesideThePictureOrTheTabsAreNarrower) {
    const WidthCase& c = GetParam();
    test::FakeFrameHost host;
    host.pictureSize = c.picture;
    TcFrameSingle frame(host);
    frame.resize(c.frame);
    // The "file=" parameter adds a tab, and the picture flag is passed only when the case has a
    // picture size.
    host.prepare(frame,
                 test::MakeQuestion(u"{Q=single}Q", {u"{A}1", u"2", u"3", u"4", u"5"},
                                    c.tab ? u"file=a.doc" : u""),
                 QuestionKind::Single, !c.picture.isEmpty());
    for (int number = 1; number <= 5; ++number) {
        EXPECT_EQ(answerText(frame, number)->width(), c.widths[number - 1]) << number;
    }
}

// The tab takes 63 pixels (745 to 682). In Grown the frame is 200 wider and the picture 79 wider,
// so texts beside the picture widen by 121: 408 + 200 - 79 = 529.
INSTANTIATE_TEST_SUITE_P(
    Layouts, OptionWidthTest,
    ::testing::Values(
        WidthCase{"Plain", {857, 474}, {}, false, {745, 745, 745, 745, 745}},
        WidthCase{"Tab", {857, 474}, {}, true, {682, 682, 682, 682, 682}},
        // Rows 2 and 3 stand beside a picture reaching down to 340 in the window.
        WidthCase{"Picture", {857, 474}, {321, 240}, false, {408, 408, 408, 745, 745}},
        WidthCase{"PictureAndTab", {857, 474}, {321, 240}, true, {408, 408, 408, 682, 682}},
        // A flat picture ends at 250: row 3's top (188 + 84) is below it.
        WidthCase{"FlatPicture", {857, 474}, {321, 150}, false, {408, 408, 745, 745, 745}},
        // Row 3's top at 188 + 84 equals the picture's lower edge: not beside it.
        WidthCase{"EdgeOfPicture", {857, 474}, {321, 172}, false, {408, 408, 745, 745, 745}},
        WidthCase{"Grown", {1057, 674}, {400, 300}, false, {529, 529, 529, 945, 945}}),
    [](const auto& info) { return std::string(info.param.name); });

// Rows are 90 pixels apart with pictures 89 by 82 at x 16. The two extra pixels of height give row
// offsets 0, 0.5, 1, 1.5 and 2, rounded half to even into the shifts below.
TEST(OptionLayoutTest, RowsSpreadAsTheFrameGrowsRoundingHalvesToEven) {
    test::FakeFrameHost host;
    TcFrameMultiple frame(host);
    frame.resize(857, 476);  // two pixels more: shifts 0, 0.5, 1, 1.5, 2
    host.prepare(frame, test::MakeQuestion(u"{Q=multiple}Q", {u"1", u"2", u"3", u"4", u"5"}),
                 QuestionKind::Multiple);
    const int shifts[] = {0, 0, 1, 2, 2};
    for (int number = 1; number <= 5; ++number) {
        const int row = number - 1;
        EXPECT_EQ(answerPicture(frame, number)->geometry(),
                  QRect(16, 16 + row * 90 + shifts[row], 89, 82));
        // Each text label sits 8 pixels above its picture's top.
        EXPECT_EQ(answerText(frame, number)->y(), 8 + row * 90 + shifts[row]);
    }
}

// The short first option keeps 16 points. The long second one is shrunk to between 6 and 16 points
// so that its word-wrapped text fits the 82-pixel picture height.
TEST(OptionLayoutTest, ALongOptionIsFittedWithinThePictureHeight) {
    test::FakeFrameHost host;
    TcFrameSingle frame(host);
    QuestionRow row = test::MakeQuestion(u"{Q=single}Q", {u"{A}короткий"});
    row.Answers[1] = longOption();
    host.prepare(frame, row, QuestionKind::Single);
    EXPECT_EQ(answerText(frame, 1)->font().pointSize(), 16);
    QLabel* text = answerText(frame, 2);
    EXPECT_LT(text->font().pointSize(), 16);
    EXPECT_GE(text->font().pointSize(), 6);
    const QRect wrapped = text->fontMetrics().boundingRect(QRect(0, 0, text->width(), 1000),
                                                           Qt::TextWordWrap, text->text());
    EXPECT_LE(wrapped.height(), 82);
}

TEST(OptionLayoutTest, AFrameResizedWhileInactiveKeepsItsLayoutUntilPreparedAgain) {
    test::FakeFrameHost host;
    TcFrameSingle frame(host);
    const QuestionRow row = test::MakeQuestion(u"{Q=single}Q", {u"{A}1", u"2"});
    host.prepare(frame, row, QuestionKind::Single);
    frame.show();
    const QRect before = answerText(frame, 2)->geometry();
    // While inactive the frame ignores resizes, so the old geometry must survive until the next
    // prepare lays it out for 1057 by 674.
    frame.setActive(false);
    frame.resize(1057, 674);
    EXPECT_EQ(answerText(frame, 2)->geometry(), before);
    host.prepare(frame, row, QuestionKind::Single);
    EXPECT_EQ(answerText(frame, 2)->geometry(), QRect(104, 98 + 50, 945, 98));
    // Once active, a resize relays out at once: 100 pixels narrower gives a text 100 pixels
    // narrower, 945 to 845.
    frame.resize(957, 674);  // active now: laid out at once
    EXPECT_EQ(answerText(frame, 2)->width(), 845);
}

// Holds the expected note rectangle, the x of the true option's picture and the y shared by both
// option rows.
struct FactLayoutCase {
    const char* name;
    QSize frame;
    QSize picture;
    bool tab;
    QRect note;
    int truePictureLeft;
    int top;
};

class FactLayoutTest : public ::testing::TestWithParam<FactLayoutCase> {};

TEST_P(FactLayoutTest, NoteAndOptionsFollowTheFrame) {
    const FactLayoutCase& c = GetParam();
    test::FakeFrameHost host;
    host.pictureSize = c.picture;
    TcFrameFact frame(host);
    frame.resize(c.frame);
    host.prepare(frame, test::MakeQuestion(u"{Q=fact}Q", {u"true"}, c.tab ? u"text=a" : u""),
                 QuestionKind::Fact, !c.picture.isEmpty());
    EXPECT_EQ(child(frame, "cLabelNote")->geometry(), c.note);
    // The true picture is 97 by 82, with its text starting 96 pixels to the right and 137 wide.
    // The false pair repeats this 240 pixels further on.
    EXPECT_EQ(answerPicture(frame, 1)->geometry(), QRect(c.truePictureLeft, c.top, 97, 82));
    EXPECT_EQ(answerText(frame, 1)->geometry(), QRect(c.truePictureLeft + 96, c.top, 137, 82));
    EXPECT_EQ(answerPicture(frame, 0)->pos(), QPoint(c.truePictureLeft + 240, c.top));
    EXPECT_EQ(answerText(frame, 0)->pos(), QPoint(c.truePictureLeft + 336, c.top));
}

// Plain's note is the frame width less 16 on each side (857 - 32 = 825). Grown's is 60 pixels
// taller, moving the note's height and the options' top down by 60 (241 to 301, 320 to 380).
INSTANTIATE_TEST_SUITE_P(
    Layouts, FactLayoutTest,
    ::testing::Values(FactLayoutCase{"Plain", {857, 474}, {}, false, {16, 16, 825, 241}, 240, 320},
                      FactLayoutCase{"Tab", {857, 474}, {}, true, {16, 16, 770, 241}, 240, 320},
                      FactLayoutCase{
                          "Picture", {857, 474}, {321, 240}, true, {16, 16, 488, 241}, 240, 320},
                      // Half of 101 is 50.5, which goes to the even 50.
                      FactLayoutCase{"Grown", {958, 534}, {}, false, {16, 16, 926, 301}, 290, 380}),
    [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------- fixed font sizes

TEST(ChoiceFontTest, FixedAnswerSizeStaysOnEveryQuestion) {
    test::FakeFrameHost host;
    // The fixed size must be applied before prepare. Then even the long option that would
    // otherwise be fitted stays at 10 points.
    host.settings_.StaticAnswer = true;
    host.settings_.FontSizeAnswer = 10;
    TcFrameSingle frame(host);
    frame.applyStaticFonts();
    QuestionRow row = test::MakeQuestion(u"{Q=single}Q", {u"{A}a"});
    row.Answers[1] = longOption();
    host.prepare(frame, row, QuestionKind::Single);
    EXPECT_EQ(answerText(frame, 1)->font().pointSize(), 10);
    EXPECT_EQ(answerText(frame, 2)->font().pointSize(), 10);
}

// Holds the settings' fixed-size switches and the point sizes expected for both captions and for
// the note.
struct FactFontCase {
    bool staticAnswer;
    bool staticDescription;
    int captionSize;
    int noteSize;
};

class FactFontTest : public ::testing::TestWithParam<FactFontCase> {};

TEST_P(FactFontTest, TheNoteEndsWithTheDescriptionSizeWhenBothAreFixed) {
    const FactFontCase& c = GetParam();
    test::FakeFrameHost host;
    host.settings_.StaticAnswer = c.staticAnswer;
    host.settings_.FontSizeAnswer = 10;
    host.settings_.StaticDescription = c.staticDescription;
    host.settings_.FontSizeDescription = 14;
    TcFrameFact frame(host);
    frame.applyStaticFonts();
    QuestionRow row = test::MakeQuestion(u"{Q=fact}Q", {u"true"});
    row.Notes = Cp1251(u"Примечание");
    host.prepare(frame, row, QuestionKind::Fact);
    EXPECT_EQ(answerText(frame, 1)->font().pointSize(), c.captionSize);
    EXPECT_EQ(answerText(frame, 0)->font().pointSize(), c.captionSize);
    EXPECT_EQ(child(frame, "cLabelNote")->font().pointSize(), c.noteSize);
}

// Neither fixed leaves the 16-point defaults. A fixed answer size alone also sets the note to 10,
// and only when both are fixed does the note take the description size of 14.
INSTANTIATE_TEST_SUITE_P(Settings, FactFontTest,
                         ::testing::Values(FactFontCase{false, false, 16, 16},
                                           FactFontCase{true, false, 10, 10},
                                           FactFontCase{true, true, 10, 14},
                                           // Fitted afresh for each question.
                                           FactFontCase{false, true, 16, 16}));

// ---------------------------------------------------------------- screenshots

// The testing window's picture panel, as far as the frame's layout is concerned.
void showPictureGap(QWidget& frame, QSize picture) {
    // Stands in the frame's top-right corner, 16 pixels in, at the host's picture size, so
    // screenshots show the space the frame leaves for a picture. The frame owns it as its parent.
    auto* gap = new QLabel(QStringLiteral("изображение"), &frame);
    gap->setAlignment(Qt::AlignCenter);
    gap->setStyleSheet(QStringLiteral("background: #b0b0b0;"));
    gap->setGeometry(frame.width() - 16 - picture.width(), 16, picture.width(), picture.height());
    gap->show();
}

template <typename Frame>
void screenshot(const QuestionRow& row, QuestionKind kind, bool picture, const QString& name) {
    test::FakeFrameHost host;
    // Not the first question, so the saved picture matches later questions, and option 1 is
    // clicked so a chosen option appears.
    host.firstQuestion = false;
    Frame frame(host);
    host.prepare(frame, row, kind, picture);
    if (picture) {
        showPictureGap(frame, host.pictureSize);
    }
    frame.show();
    click(answerText(frame, 1));
    test::SaveScreenshot(frame, name);
}

QuestionRow optionsRow(const char16_t* line) {
    // Mixes short options with two long ones and two correct answers. The text and file parameters
    // add tabs, and the line picks single or multiple choice.
    return test::MakeQuestion(
        line,
        {u"{A}Париж",
         u"Марсель — второй по величине город страны, крупный порт на берегу "
         u"Средиземного моря",
         u"Лион",
         u"{A}Столица Франции, город на Сене, в котором находятся Лувр, Эйфелева башня и "
         u"собор Парижской Богоматери; население более двух миллионов человек",
         u"Ницца"},
        u"text=пояснение; file=карта.pdf");
}

// Saves six pictures, one for each frame kind with and without a picture gap, named by kind plus a
// "-picture" suffix for the second.
TEST(ChoiceFrameScreenshots, SavesEveryFrameWithAndWithoutAPicture) {
    QuestionRow fact = test::MakeQuestion(u"{Q=fact}Париж — столица Франции", {u"истина"},
                                          u"true=Верно; false=Неверно; text=пояснение");
    fact.Notes = Cp1251(
        u"Город стоит на Сене; Основан более двух тысяч лет назад\\nкак поселение "
        u"паризиев");
    for (const bool picture : {false, true}) {
        const QString suffix = picture ? QStringLiteral("-picture.png") : QStringLiteral(".png");
        screenshot<TcFrameSingle>(optionsRow(u"{Q=single}Q"), QuestionKind::Single, picture,
                                  QStringLiteral("frame-single") + suffix);
        screenshot<TcFrameMultiple>(optionsRow(u"{Q=multiple}Q"), QuestionKind::Multiple, picture,
                                    QStringLiteral("frame-multiple") + suffix);
        screenshot<TcFrameFact>(fact, QuestionKind::Fact, picture,
                                QStringLiteral("frame-fact") + suffix);
    }
}

}  // namespace
}  // namespace quilmar
