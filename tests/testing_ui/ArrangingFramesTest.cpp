/*
 * Exercises the order and match question frames through their named child widgets: how rows are
 * shuffled, selected and exchanged, how the exchange animation steps through shades, where the
 * controls and the picture stand, how texts are sized and hovered, and what reset clears. Each
 * frame gets its question from a ScriptedHost, whose scripted shuffle decides the starting row
 * order and whose actions and lastOutcome the tests read. Form 1, with no params, selects a row
 * and moves it with the shared cImageUp and cImageDown buttons; form 2, "type=2", moves rows with
 * per-row arrows. Tests drive animations themselves by stopping the frame's timer and calling
 * advanceExchange.
 */
#include "testing/ui/TcFrameMatch.h"
#include "testing/ui/TcFrameOrder.h"

#include "support/QuestionRows.h"
#include "testing/ui/TClickLabel.h"
#include "testing/ui/TcMoveArrow.h"
#include "testing/ui/TcRowPanel.h"
#include "testing_ui/FakeFrameHost.h"

#include <QCursor>
#include <QDir>
#include <QEnterEvent>
#include <QLabel>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace quilmar {
namespace {

// Upper bound for runAnimation. The cases below finish after eight ticks, so twenty leaves room,
// and an exchange that never ends fails the expectation instead of looping forever.
constexpr int kTicksEnough = 20;

// A host whose answer shuffle lives as long as the run, as the testing window's does, and
// follows a script: the values drawn for the lines in file order, each taken modulo the range.
class ScriptedHost : public test::FakeFrameHost {
public:
    // Returns the member itself, so the draws continue across every question prepared with this
    // host instead of restarting.
    TRandomEngine& answerShuffle() override { return shuffle; }

    // The lambda keeps its own copy of the script and a counter, wraps around to the start when
    // the script runs out, and reduces each value modulo bound + 1 so it stays within 0 to bound.
    // For example, 3 with bound 1 gives 1.
    void drawPositions(QList<qint64> script) {
        shuffle = TRandomEngine([script, next = qsizetype{0}](qint64 bound) mutable {
            return script.at(next++ % script.size()) % (bound + 1);
        });
    }

    // Without a script the draws are 0, 1, 2 and so on, each reduced modulo bound + 1, with one
    // counter shared by all questions of the run.
    TRandomEngine shuffle{
        [next = qint64{0}](qint64 bound) mutable { return next++ % (bound + 1); }};
};

// Answer lines are stored as Windows-1251 bytes, so long texts put straight into
// QuestionRow::Answers go through this.
QByteArray Cp(const char16_t* text) { return Cp1251(text); }

QuestionRow orderQuestion(std::initializer_list<const char16_t*> lines,
                          const char16_t* params = u"") {
    return test::MakeQuestion(u"{Q=order}Расставьте по порядку", lines, params);
}

QuestionRow matchQuestion(std::initializer_list<const char16_t*> lines,
                          const char16_t* params = u"") {
    return test::MakeQuestion(u"{Q=match}Сопоставьте", lines, params);
}

// Form 2 is chosen by the "type=2" parameter; form 1 is what a question without it shows.
const char16_t* formParams(int form) { return form == 2 ? u"type=2" : u""; }

// Looks the widget up by object name among all descendants of the frame; a missing name fails the
// test and prints the name.
template <typename Widget = QWidget>
Widget* child(const QWidget& frame, const QString& name) {
    auto* widget = frame.findChild<Widget*>(name);
    EXPECT_NE(widget, nullptr) << name.toStdString();
    return widget;
}

// Row numbers start at 1 to match the object names, which is also the row's position from the top.
TcRowPanel* panel(const QWidget& frame, int row) {
    return child<TcRowPanel>(frame, QStringLiteral("cPanelOrder%1").arg(row));
}

QLabel* answerLabel(const QWidget& frame, int row) {
    return child<QLabel>(frame, QStringLiteral("cLabelAnswer%1").arg(row));
}

// The rows from the top as the form shows them.
QStringList shownRows(const QWidget& frame, int form, int count) {
    QStringList rows;
    for (int row = 1; row <= count; ++row) {
        rows.append(form == 1 ? panel(frame, row)->textLabel()->text()
                              : answerLabel(frame, row)->text());
    }
    return rows;
}

// QTest clicks at the centre of the widget when no position is given.
void click(const QWidget& frame, const QString& name) {
    QTest::mouseClick(child(frame, name), Qt::LeftButton);
}

// The test drives the animation itself, one tick at a time.
void holdAnimation(const QWidget& frame, const char* timerName) {
    auto* timer = child<QTimer>(frame, QString::fromLatin1(timerName));
    ASSERT_TRUE(timer->isActive());
    EXPECT_EQ(timer->interval(), 20);
    timer->stop();
}

// Ticks until the frame reports the exchange finished, so later clicks and checks see the final
// order.
void runAnimation(TcArrangeFrame& frame) {
    for (int tick = 0; tick < kTicksEnough && frame.exchangeRunning(); ++tick) {
        frame.advanceExchange();
    }
    EXPECT_FALSE(frame.exchangeRunning());
}

// Pixmaps are compared through QImage, which compares pixel data. seeThrough is passed on to the
// theme's picture loader, as the arrow pictures need.
bool samePicture(const QLabel* label, const test::FakeFrameHost& host, const QString& name,
                 bool seeThrough = false) {
    return label->pixmap().toImage() == host.themeFolder().picture(name, seeThrough).toImage();
}

class ArrangingFrameTest : public ::testing::Test {
protected:
    // Shows the frame before the host prepares the question, so the visibility checks through
    // isVisibleTo and the geometries see a shown frame.
    template <typename Frame>
    void prepare(Frame& frame, const QuestionRow& row, QuestionKind kind, bool picture = false) {
        frame.show();
        host.prepare(frame, row, kind, picture);
    }

    // The colour of a row that is neither selected nor flashing; shade maps a 1-based number onto
    // FieldBackgroundColors.
    QColor rest() const { return WindowQColor(colours().BackgroundColor); }
    QColor shade(int number) const {
        return WindowQColor(colours().FieldBackgroundColors.at(number - 1));
    }
    const SkinColors& colours() const { return host.theme().values().Colors; }

    // The shade a row shows: 0 at rest, 1 to 4 for FieldBackgroundColor1 to 4, -1 otherwise.
    int shadeOf(const QWidget& frame, int form, int row) const {
        // Rest is checked before the numbered shades, so a shade equal to the background colour
        // reads as 0.
        QColor shown;
        if (form == 1) {
            shown = panel(frame, row)->fill();
        } else {
            const QLabel* text = answerLabel(frame, row);
            // A form 2 label that does not fill its background paints no shade, whatever colour
            // its palette holds.
            if (!text->autoFillBackground()) {
                return 0;
            }
            shown = text->palette().color(QPalette::Window);
        }
        if (shown == rest()) {
            return 0;
        }
        for (int number = 1; number <= 4; ++number) {
            if (shown == shade(number)) {
                return number;
            }
        }
        return -1;
    }

    // One host per test, so frames created one after another in a test share its shuffle and
    // settings.
    ScriptedHost host;
};

// The default draws keep the written order here, so the given answer already equals the expected
// one and submitting reports Right in both forms.
TEST_F(ArrangingFrameTest, AShuffleThatKeepsTheWrittenOrderIsRightAtOnce) {
    for (int form : {1, 2}) {
        TcFrameOrder frame(host);
        prepare(frame, orderQuestion({u"Один", u"Два", u"Три"}, formParams(form)),
                QuestionKind::Order);
        EXPECT_EQ(shownRows(frame, form, 3), (QStringList{"Один", "Два", "Три"}));
        EXPECT_EQ(host.checker().GivenAnswer(), host.checker().ExpectedAnswer());
        host.submitAnswer();
        EXPECT_EQ(host.lastOutcome, SubmitOutcome::Right) << "form " << form;
    }
}

TEST_F(ArrangingFrameTest, RowsAreAlwaysShuffledAndTheGivenAnswerReadsThemFromTheTop) {
    // Even with RandomAnswer off the rows are shuffled. The script {2, 0, 1} yields B, C, A. The
    // given answer joins the shown rows from the top, each preceded by "<br>". Row 4 exists but
    // stays hidden because the question has three lines.
    host.settings_.RandomAnswer = false;
    host.drawPositions({2, 0, 1});
    TcFrameOrder frame(host);
    prepare(frame, orderQuestion({u"A", u"B", u"C"}), QuestionKind::Order);
    EXPECT_EQ(shownRows(frame, 1, 3), (QStringList{"B", "C", "A"}));
    EXPECT_EQ(host.checker().GivenAnswer(), "<br>B<br>C<br>A");
    EXPECT_FALSE(panel(frame, 4)->isVisibleTo(&frame));
}

// Sorting proves that each question shows the same three lines, whatever order the continuing
// draws give.
TEST_F(ArrangingFrameTest, ShufflesAfreshForEveryQuestionOfTheRun) {
    TcFrameOrder frame(host);
    for (int question = 0; question < 3; ++question) {
        prepare(frame, orderQuestion({u"A", u"B", u"C"}), QuestionKind::Order);
        QStringList rows = shownRows(frame, 1, 3);
        rows.sort();
        EXPECT_EQ(rows, (QStringList{"A", "B", "C"})) << "question " << question;
    }
}

// Before any selection the shared up button is shown and down is disabled. A click on the bottom
// row's inner label selects it with shade 1 and enables down, but down from the last row starts no
// exchange. Selecting row 1 moves the shade there, and up from the top row does nothing, so the
// written order stays.
TEST_F(ArrangingFrameTest, CommonButtonsWaitForASelectionAndStopAtTheEnds) {
    TcFrameOrder frame(host);
    prepare(frame, orderQuestion({u"A", u"B", u"C"}), QuestionKind::Order);
    auto* up = child<TClickLabel>(frame, "cImageUp");
    auto* down = child<TClickLabel>(frame, "cImageDown");
    EXPECT_TRUE(up->isVisibleTo(&frame));
    EXPECT_FALSE(down->isEnabled());

    QTest::mouseClick(panel(frame, 3)->textLabel(), Qt::LeftButton);
    EXPECT_TRUE(down->isEnabled());
    EXPECT_EQ(shadeOf(frame, 1, 3), 1);
    click(frame, "cImageDown");
    EXPECT_FALSE(frame.exchangeRunning());

    QTest::mouseClick(panel(frame, 1), Qt::LeftButton);
    EXPECT_EQ(shadeOf(frame, 1, 3), 0);
    EXPECT_EQ(shadeOf(frame, 1, 1), 1);
    click(frame, "cImageUp");
    EXPECT_FALSE(frame.exchangeRunning());
    EXPECT_EQ(shownRows(frame, 1, 3), (QStringList{"A", "B", "C"}));
    EXPECT_EQ(host.checker().GivenAnswer(), "<br>A<br>B<br>C");
}

// After each move the shade goes with the text A: from row 1 to row 2, then to row 3, where the
// order reads B, C, A.
TEST_F(ArrangingFrameTest, TheSelectionFollowsTheMovedText) {
    TcFrameOrder frame(host);
    prepare(frame, orderQuestion({u"A", u"B", u"C"}), QuestionKind::Order);
    QTest::mouseClick(panel(frame, 1), Qt::LeftButton);
    click(frame, "cImageDown");
    runAnimation(frame);
    EXPECT_EQ(shadeOf(frame, 1, 1), 0);
    EXPECT_EQ(shadeOf(frame, 1, 2), 1);
    click(frame, "cImageDown");
    runAnimation(frame);
    EXPECT_EQ(shownRows(frame, 1, 3), (QStringList{"B", "C", "A"}));
    EXPECT_EQ(shadeOf(frame, 1, 3), 1);
    EXPECT_EQ(host.checker().GivenAnswer(), "<br>B<br>C<br>A");
}

// Expected shades of rows 1 and 2 and the texts they show; an empty text means the row shows
// nothing at that step.
struct AnimationStep {
    int fromShade;
    int toShade;
    const char* fromText;
    const char* toText;
};

// One exchange of rows 1 and 2 in one form: the control that starts it, the timer that drives it,
// and the state expected at each step.
struct AnimationCase {
    int form;
    const char* startControl;  // what the test taker clicks after any selection
    const char* timer;
    std::vector<AnimationStep> steps;  // after the click, then after each tick
};

class ExchangeAnimationTest : public ArrangingFrameTest,
                              public ::testing::WithParamInterface<AnimationCase> {};

// Form 1 needs row 1 selected before the shared down button; form 2 clicks row 1's own arrow. Step
// 0 is checked right after the click and each later step after one advanceExchange. The given
// answer stays empty while the exchange runs and reads B, A, C only at the last step. Row 3 takes
// no part and stays at rest.
TEST_P(ExchangeAnimationTest, StepsThroughTheShadesWithTheAnswerEmptyUntilTheEnd) {
    const AnimationCase& c = GetParam();
    TcFrameOrder frame(host);
    prepare(frame, orderQuestion({u"A", u"B", u"C"}, formParams(c.form)), QuestionKind::Order);
    if (c.form == 1) {
        QTest::mouseClick(panel(frame, 1), Qt::LeftButton);
    }
    click(frame, QString::fromLatin1(c.startControl));
    holdAnimation(frame, c.timer);
    for (std::size_t step = 0; step < c.steps.size(); ++step) {
        if (step > 0) {
            frame.advanceExchange();
        }
        const AnimationStep& expected = c.steps[step];
        const QStringList rows = shownRows(frame, c.form, 3);
        EXPECT_EQ(shadeOf(frame, c.form, 1), expected.fromShade) << "step " << step;
        EXPECT_EQ(shadeOf(frame, c.form, 2), expected.toShade) << "step " << step;
        EXPECT_EQ(rows.at(0), QLatin1String(expected.fromText)) << "step " << step;
        EXPECT_EQ(rows.at(1), QLatin1String(expected.toText)) << "step " << step;
        const bool last = step + 1 == c.steps.size();
        EXPECT_EQ(frame.exchangeRunning(), !last) << "step " << step;
        EXPECT_EQ(host.checker().GivenAnswer(), last ? "<br>B<br>A<br>C" : "") << "step " << step;
    }
    EXPECT_EQ(shadeOf(frame, c.form, 3), 0);
}

// In form 1 the emptied row 1 darkens through shades 2, 3 and 4 and returns to rest. Row 2 then
// shows B over A and fades from 4 down to 1, where the selection that followed A stays. In form 2
// row 1 fades from 4 to 1 while row 2 takes shade 1. Row 2 then climbs back to 4 and ends at rest,
// because form 2 keeps no selection.
INSTANTIATE_TEST_SUITE_P(BothForms, ExchangeAnimationTest,
                         ::testing::Values(AnimationCase{1,
                                                         "cImageDown",
                                                         "cTimerFlashCommon",
                                                         {{2, 0, "", "B"},
                                                          {3, 0, "", "B"},
                                                          {4, 0, "", "B"},
                                                          {0, 0, "", "B"},
                                                          {0, 4, "B", "A"},
                                                          {0, 3, "B", "A"},
                                                          {0, 2, "B", "A"},
                                                          {0, 1, "B", "A"},
                                                          {0, 1, "B", "A"}}},
                                           AnimationCase{2,
                                                         "cImageOrderDown1",
                                                         "cTimerFlashPart",
                                                         {{4, 0, "", "B"},
                                                          {3, 0, "", "B"},
                                                          {2, 0, "", "B"},
                                                          {1, 1, "", "B"},
                                                          {0, 1, "B", "A"},
                                                          {0, 2, "B", "A"},
                                                          {0, 3, "B", "A"},
                                                          {0, 4, "B", "A"},
                                                          {0, 0, "B", "A"}}}));

// Once an exchange has started, its source row is flashing. A new selection (form 1: row 3 keeps
// its rest shade) and other arrows (form 2) must have no effect, so after the animation only the
// first exchange, B, A, C, has happened.
TEST_F(ArrangingFrameTest, ClicksDuringAnExchangeAreIgnored) {
    for (int form : {1, 2}) {
        TcFrameOrder frame(host);
        prepare(frame, orderQuestion({u"A", u"B", u"C"}, formParams(form)), QuestionKind::Order);
        if (form == 1) {
            QTest::mouseClick(panel(frame, 1), Qt::LeftButton);
            click(frame, "cImageDown");
            holdAnimation(frame, "cTimerFlashCommon");
            frame.advanceExchange();
            QTest::mouseClick(panel(frame, 3), Qt::LeftButton);
            click(frame, "cImageUp");
            EXPECT_EQ(shadeOf(frame, 1, 3), 0);
        } else {
            click(frame, "cImageOrderDown1");
            holdAnimation(frame, "cTimerFlashPart");
            frame.advanceExchange();
            click(frame, "cImageOrderUp3");
            click(frame, "cImageOrderDown2");
        }
        runAnimation(frame);
        EXPECT_EQ(shownRows(frame, form, 3), (QStringList{"B", "A", "C"})) << "form " << form;
        EXPECT_EQ(host.checker().GivenAnswer(), "<br>B<br>A<br>C");
    }
}

struct PointerCase {
    const char* clicked;
    const char* pointedAfter;
};

class PointerFollowsTextTest : public ArrangingFrameTest,
                               public ::testing::WithParamInterface<PointerCase> {};

// After a form 2 arrow is clicked, the pointer is moved to the centre of the arrow that moves the
// same text on in the same direction, checked before the animation runs. At the ends, the pointer
// lands on the end row's only arrow.
TEST_P(PointerFollowsTextTest, ThePointerMovesToTheArrowThatMovesTheTextOnwards) {
    TcFrameOrder frame(host);
    prepare(frame, orderQuestion({u"A", u"B", u"C"}, u"type=2"), QuestionKind::Order);
    click(frame, QString::fromLatin1(GetParam().clicked));
    const QWidget* target = child(frame, QString::fromLatin1(GetParam().pointedAfter));
    EXPECT_EQ(QCursor::pos(), target->mapToGlobal(target->rect().center()));
    runAnimation(frame);
}

// Down1 moves A to row 2, whose down arrow comes next. Down2 moves text to row 3, whose only arrow
// is Up3. Up3 leads to Up2, and Up2 to row 1's only arrow, Down1.
INSTANTIATE_TEST_SUITE_P(Arrows, PointerFollowsTextTest,
                         ::testing::Values(PointerCase{"cImageOrderDown1", "cImageOrderDown2"},
                                           PointerCase{"cImageOrderDown2", "cImageOrderUp3"},
                                           PointerCase{"cImageOrderUp3", "cImageOrderUp2"},
                                           PointerCase{"cImageOrderUp2", "cImageOrderDown1"}));

TEST_F(ArrangingFrameTest, ADoubleClickOnAnArrowMovesTheTextTwoPlaces) {
    TcFrameOrder frame(host);
    prepare(frame, orderQuestion({u"A", u"B", u"C"}, u"type=2"), QuestionKind::Order);
    click(frame, "cImageOrderDown1");
    runAnimation(frame);
    // The second click lands where the pointer now rests: on the arrow of the new row.
    auto* second = child<TcMoveArrow>(frame, "cImageOrderDown2");
    ASSERT_EQ(QCursor::pos(), second->mapToGlobal(second->rect().center()));
    QTest::mouseClick(second, Qt::LeftButton);
    runAnimation(frame);
    EXPECT_EQ(shownRows(frame, 2, 3), (QStringList{"B", "C", "A"}));
    EXPECT_EQ(host.checker().GivenAnswer(), "<br>B<br>C<br>A");
}

// In form 2 the first row has only a down arrow, stem "downsingle_s", as tall as the row (82).
// Middle rows split the row height into an up half and a down half of 41 each, with down below up.
// The last row has only "upsingle_s", again 82 high. Arrows past the last row and the shared
// buttons stay hidden.
TEST_F(ArrangingFrameTest, RowArrowsShowOnlyWhereARowCanMove) {
    TcFrameOrder frame(host);
    prepare(frame, orderQuestion({u"A", u"B", u"C"}, u"type=2"), QuestionKind::Order);
    const auto arrow = [&frame](const char* name) { return child<TcMoveArrow>(frame, name); };
    EXPECT_EQ(arrow("cImageOrderDown1")->stem(), "downsingle_s");
    EXPECT_EQ(arrow("cImageOrderDown1")->height(), 82);
    EXPECT_EQ(arrow("cImageOrderUp2")->stem(), "up_s");
    EXPECT_EQ(arrow("cImageOrderDown2")->geometry(), QRect(16, 106 + 41, 41, 41));
    EXPECT_EQ(arrow("cImageOrderUp3")->stem(), "upsingle_s");
    EXPECT_EQ(arrow("cImageOrderUp3")->height(), 82);
    EXPECT_FALSE(arrow("cImageOrderDown3")->isVisibleTo(&frame));
    EXPECT_FALSE(arrow("cImageOrderUp4")->isVisibleTo(&frame));
    EXPECT_FALSE(child(frame, "cImageUp")->isVisibleTo(&frame));

    // The next question has more rows: the third row's up arrow is an ordinary one again.
    prepare(frame, orderQuestion({u"A", u"B", u"C", u"D", u"E"}, u"type=2"), QuestionKind::Order);
    EXPECT_EQ(arrow("cImageOrderUp3")->stem(), "up_s");
    EXPECT_EQ(arrow("cImageOrderUp3")->height(), 41);
    EXPECT_TRUE(arrow("cImageOrderDown3")->isVisibleTo(&frame));
    EXPECT_EQ(arrow("cImageOrderUp5")->stem(), "upsingle_s");
}

TEST_F(ArrangingFrameTest, MatchMovesTheLeftPartsBesideTheFixedRightParts) {
    // The script {2, 1, 0} puts the left parts in the order C, B, A, while the right parts stay in
    // written order beside them. Down1 gives B, C, A; Down2 gives B, A, C; Down1 again gives A, B,
    // C. The given answer then joins each left part with its right part by "=".
    host.drawPositions({2, 1, 0});
    TcFrameMatch frame(host);
    prepare(frame, matchQuestion({u"A=1", u"B=2", u"C=3"}, u"type=2"), QuestionKind::Match);
    QStringList variants;
    for (int row = 1; row <= 3; ++row) {
        variants.append(child<QLabel>(frame, QStringLiteral("cLabelVariant%1").arg(row))->text());
        EXPECT_TRUE(child(frame, QStringLiteral("cImageEqual%1").arg(row))->isVisibleTo(&frame));
    }
    EXPECT_EQ(variants, (QStringList{"1", "2", "3"}));
    EXPECT_EQ(shownRows(frame, 2, 3), (QStringList{"C", "B", "A"}));
    EXPECT_FALSE(child(frame, "cLabelVariant4")->isVisibleTo(&frame));
    // Left parts are aligned right, so they stand against the equals picture in the middle.
    EXPECT_TRUE(answerLabel(frame, 1)->alignment().testFlag(Qt::AlignRight));

    for (const char* arrow : {"cImageOrderDown1", "cImageOrderDown2", "cImageOrderDown1"}) {
        click(frame, QString::fromLatin1(arrow));
        runAnimation(frame);
    }
    EXPECT_EQ(shownRows(frame, 2, 3), (QStringList{"A", "B", "C"}));
    EXPECT_EQ(host.checker().GivenAnswer(), "<br>A=1<br>B=2<br>C=3");
    host.submitAnswer();
    EXPECT_EQ(host.lastOutcome, SubmitOutcome::Right);
}

// One line needs no moving: the arrows and shared buttons stay hidden and the answer is already
// Right. A question with no lines hides its first row, and submitting it reports Ignored. The
// order frame is reused for that empty question.
TEST_F(ArrangingFrameTest, AQuestionWithFewerThanTwoLinesShowsWhatItHasWithoutArrows) {
    for (int form : {1, 2}) {
        TcFrameOrder order(host);
        prepare(order, orderQuestion({u"Единственный"}, formParams(form)), QuestionKind::Order);
        EXPECT_EQ(shownRows(order, form, 1), (QStringList{"Единственный"}));
        for (const char* button :
             {"cImageUp", "cImageDown", "cImageOrderDown1", "cImageOrderUp2"}) {
            EXPECT_FALSE(child(order, button)->isVisibleTo(&order)) << button;
        }
        host.submitAnswer();
        EXPECT_EQ(host.lastOutcome, SubmitOutcome::Right) << "form " << form;

        TcFrameMatch match(host);
        prepare(match, matchQuestion({u"Лево=Право"}, formParams(form)), QuestionKind::Match);
        EXPECT_EQ(shownRows(match, form, 1), (QStringList{"Лево"}));
        EXPECT_EQ(child<QLabel>(match, "cLabelVariant1")->text(), "Право");
        host.submitAnswer();
        EXPECT_EQ(host.lastOutcome, SubmitOutcome::Right) << "form " << form;

        prepare(order, orderQuestion({}, formParams(form)), QuestionKind::Order);
        EXPECT_FALSE(panel(order, 1)->isVisibleTo(&order));
        EXPECT_FALSE(answerLabel(order, 1)->isVisibleTo(&order));
        host.submitAnswer();
        EXPECT_EQ(host.lastOutcome, SubmitOutcome::Ignored);
    }
}

// Only the first "=" splits a line, so "A=1=x" gives the left part A and the right part "1=x". A
// line without "=" is all left part, with an empty right part.
TEST_F(ArrangingFrameTest, MatchLinesWithoutAnEqualsSignAreAllLeftPart) {
    TcFrameMatch frame(host);
    prepare(frame, matchQuestion({u"A=1=x", u"B"}), QuestionKind::Match);
    EXPECT_EQ(shownRows(frame, 1, 2), (QStringList{"A", "B"}));
    EXPECT_EQ(child<QLabel>(frame, "cLabelVariant1")->text(), "1=x");
    EXPECT_EQ(child<QLabel>(frame, "cLabelVariant2")->text(), "");
}

// Moving the first row down and back must leave the given answer equal to the expected one, so
// exchanges carry each row's line as written, braced part included.
TEST_F(ArrangingFrameTest, RowsKeepTheirLinesAsWrittenThroughExchanges) {
    TcFrameOrder frame(host);
    prepare(frame, orderQuestion({u"{A}Первый", u"Второй"}, u"type=2"), QuestionKind::Order);
    for (const char* arrow : {"cImageOrderDown1", "cImageOrderUp2"}) {
        click(frame, QString::fromLatin1(arrow));
        runAnimation(frame);
    }
    EXPECT_EQ(host.checker().GivenAnswer(), host.checker().ExpectedAnswer());
}

// Plain text format shows the tags literally instead of rendering them.
TEST_F(ArrangingFrameTest, RowTextsAreShownAsWrittenNotAsMarkup) {
    TcFrameOrder frame(host);
    prepare(frame, orderQuestion({u"<b>жирный</b>", u"x"}), QuestionKind::Order);
    EXPECT_EQ(panel(frame, 1)->textLabel()->textFormat(), Qt::PlainText);
    EXPECT_EQ(panel(frame, 1)->textLabel()->text(), "<b>жирный</b>");
}

// pictureAction is the host action expected after ReadAttachments and beginChecking; textTabTop is
// the expected y of cImageLinkText.
struct PictureCase {
    QuestionKind kind;
    int form;
    bool picture;
    const char* pictureAction;  // empty: none
    bool linkShown;
    int textTabTop;
};

class PicturePlacementTest : public ArrangingFrameTest,
                             public ::testing::WithParamInterface<PictureCase> {};

// Only form 2 of the order frame puts the picture in front, beside the rows, with no link tab;
// there the text tab moves down to 264. Every other kind and form puts the picture behind and
// shows the link tab at the top, so the text tab sits below it at 16 + 144 = 160. Without a
// picture the text tab stays at 16. Clicking a shown link asks the host to raise the picture.
TEST_P(PicturePlacementTest, ThePictureStandsBesideOrBehindTheRows) {
    const PictureCase& c = GetParam();
    std::unique_ptr<TcArrangeFrame> frame;
    QuestionRow row;
    if (c.kind == QuestionKind::Order) {
        frame = std::make_unique<TcFrameOrder>(host);
        row = orderQuestion({u"A", u"B"}, c.form == 2 ? u"type=2;text=t" : u"text=t");
    } else {
        frame = std::make_unique<TcFrameMatch>(host);
        row = matchQuestion({u"A=1", u"B=2"}, c.form == 2 ? u"type=2;text=t" : u"text=t");
    }
    prepare(*frame, row, c.kind, c.picture);
    QStringList expected{"ReadAttachments", "beginChecking"};
    if (*c.pictureAction != '\0') {
        expected.append(QString::fromLatin1(c.pictureAction));
    }
    EXPECT_EQ(host.actions, expected);
    auto* link = child<TClickLabel>(*frame, "cImageLinkImage");
    EXPECT_EQ(link->isVisibleTo(frame.get()), c.linkShown);
    // The link keeps the same place whether shown or not: 55 pixels in from the design width's
    // right edge.
    EXPECT_EQ(link->geometry(), QRect(857 - 55, 16, 39, 144));
    EXPECT_EQ(child(*frame, "cImageLinkText")->y(), c.textTabTop);
    if (c.linkShown) {
        QTest::mouseClick(link, Qt::LeftButton);
        EXPECT_EQ(host.actions.last(), "raisePictureByLink");
    }
}

INSTANTIATE_TEST_SUITE_P(
    KindsAndForms, PicturePlacementTest,
    ::testing::Values(PictureCase{QuestionKind::Order, 2, true, "showPictureInFront", false, 264},
                      PictureCase{QuestionKind::Order, 1, true, "showPictureBehind", true, 160},
                      PictureCase{QuestionKind::Match, 1, true, "showPictureBehind", true, 160},
                      PictureCase{QuestionKind::Match, 2, true, "showPictureBehind", true, 160},
                      PictureCase{QuestionKind::Order, 1, false, "", false, 16},
                      PictureCase{QuestionKind::Match, 2, false, "", false, 16}));

// geometries pairs object names with the rectangles expected in their parent's coordinates;
// pictureSize is what the host reports for the attached picture.
struct LayoutCase {
    const char* name;
    QuestionKind kind;
    const char16_t* params;
    bool picture;
    QSize frameSize;
    QSize pictureSize;
    std::vector<std::pair<const char*, QRect>> geometries;
};

class ArrangeLayoutTest : public ArrangingFrameTest,
                          public ::testing::WithParamInterface<LayoutCase> {};

// The resize comes after prepare, and processEvents lets the events it posts run before geometries
// are read. In the picture cases rows beside the picture are narrowed, for example to 440 at the
// design size, while rows below its bottom get back the full width of 777.
TEST_P(ArrangeLayoutTest, ControlsStandWhereTheFrameSizeAndTabsLeaveRoom) {
    const LayoutCase& c = GetParam();
    host.pictureSize = c.pictureSize;
    std::unique_ptr<TcArrangeFrame> frame;
    if (c.kind == QuestionKind::Order) {
        frame = std::make_unique<TcFrameOrder>(host);
        prepare(*frame, orderQuestion({u"A", u"B", u"C", u"D", u"E"}, c.params), c.kind, c.picture);
    } else {
        frame = std::make_unique<TcFrameMatch>(host);
        prepare(*frame, matchQuestion({u"A=1", u"B=2", u"C=3", u"D=4", u"E=5"}, c.params), c.kind,
                c.picture);
    }
    frame->resize(c.frameSize);
    QCoreApplication::processEvents();
    for (const auto& [name, geometry] : c.geometries) {
        EXPECT_EQ(child(*frame, QString::fromLatin1(name))->geometry(), geometry) << name;
    }
}

// The size the expected geometries were measured at; kLarge adds 423 pixels of width and 426 of
// height.
const QSize kDesign(857, 474);
// In the common order form all the extra width goes to the rows (770 becomes 1193) and the shared
// buttons shift right by 423. In the match forms each side gets half: the left row grows from 385
// to 597 and cLabelVariant moves from x 464 to 676.
const QSize kLarge(1280, 900);

// At 1280 x 900 the rows move down by 0, 106, 213, 320 and 426 pixels, and half the extra
// width is 212.
INSTANTIATE_TEST_SUITE_P(Widths, ArrangeLayoutTest,
                         ::testing::Values(LayoutCase{"OrderCommon",
                                                      QuestionKind::Order,
                                                      u"",
                                                      false,
                                                      kDesign,
                                                      {},
                                                      {{"cPanelOrder1", {16, 16, 770, 82}},
                                                       {"cLabelOrder1", {16, 10, 738, 62}},
                                                       {"cImageOrder1n3", {760, 0, 10, 10}},
                                                       {"cImageOrder1n4", {760, 10, 10, 62}},
                                                       {"cImageOrder1n6", {10, 72, 750, 10}},
                                                       {"cPanelOrder5", {16, 376, 770, 82}},
                                                       {"cImageUp", {797, 360, 49, 49}},
                                                       {"cImageDown", {797, 409, 49, 49}}}},
                                           LayoutCase{"OrderCommonLarge",
                                                      QuestionKind::Order,
                                                      u"",
                                                      false,
                                                      kLarge,
                                                      {},
                                                      {{"cPanelOrder2", {16, 212, 1193, 82}},
                                                       {"cLabelOrder2", {16, 10, 1161, 62}},
                                                       {"cPanelOrder3", {16, 409, 1193, 82}},
                                                       {"cPanelOrder4", {16, 606, 1193, 82}},
                                                       {"cPanelOrder5", {16, 802, 1193, 82}},
                                                       {"cImageUp", {1220, 786, 49, 49}},
                                                       {"cImageDown", {1220, 835, 49, 49}}}},
                                           LayoutCase{"OrderRowButtons",
                                                      QuestionKind::Order,
                                                      u"type=2",
                                                      false,
                                                      kDesign,
                                                      {},
                                                      {{"cLabelAnswer1", {72, 16, 777, 82}},
                                                       {"cImageOrderDown1", {16, 16, 41, 82}},
                                                       {"cImageOrderUp2", {16, 106, 41, 41}},
                                                       {"cImageOrderDown2", {16, 147, 41, 41}},
                                                       {"cImageOrderUp5", {16, 376, 41, 82}}}},
                                           LayoutCase{"OrderRowButtonsTab",
                                                      QuestionKind::Order,
                                                      u"type=2;file=f",
                                                      false,
                                                      kLarge,
                                                      {},
                                                      {{"cLabelAnswer1", {72, 16, 1137, 82}},
                                                       {"cLabelAnswer5", {72, 802, 1137, 82}},
                                                       {"cImageOrderUp5", {16, 802, 41, 82}},
                                                       {"cImageLinkFile", {1225, 16, 39, 96}}}},
                                           LayoutCase{"OrderRowButtonsPicture",
                                                      QuestionKind::Order,
                                                      u"type=2",
                                                      true,
                                                      kDesign,
                                                      {321, 240},
                                                      {{"cLabelAnswer1", {72, 16, 440, 82}},
                                                       {"cLabelAnswer2", {72, 106, 440, 82}},
                                                       {"cLabelAnswer3", {72, 196, 440, 82}},
                                                       {"cLabelAnswer4", {72, 286, 777, 82}}}},
                                           LayoutCase{"OrderRowButtonsPictureLarge",
                                                      QuestionKind::Order,
                                                      u"type=2;text=t",
                                                      true,
                                                      kLarge,
                                                      {512, 384},
                                                      {{"cLabelAnswer1", {72, 16, 672, 82}},
                                                       {"cLabelAnswer2", {72, 212, 672, 82}},
                                                       {"cLabelAnswer3", {72, 409, 1137, 82}}}},
                                           LayoutCase{"MatchRowButtons",
                                                      QuestionKind::Match,
                                                      u"type=2",
                                                      false,
                                                      kDesign,
                                                      {},
                                                      {{"cLabelAnswer1", {72, 16, 329, 82}},
                                                       {"cImageEqual1", {400, 16, 63, 82}},
                                                       {"cLabelVariant1", {464, 16, 385, 82}},
                                                       {"cLabelVariant5", {464, 376, 385, 82}}}},
                                           LayoutCase{"MatchRowButtonsTab",
                                                      QuestionKind::Match,
                                                      u"type=2;text=t",
                                                      false,
                                                      kLarge,
                                                      {},
                                                      {{"cLabelAnswer3", {72, 409, 541, 82}},
                                                       {"cImageEqual3", {612, 409, 63, 82}},
                                                       {"cLabelVariant3", {676, 409, 534, 82}}}},
                                           LayoutCase{"MatchCommon",
                                                      QuestionKind::Match,
                                                      u"",
                                                      false,
                                                      kDesign,
                                                      {},
                                                      {{"cPanelOrder1", {16, 16, 385, 82}},
                                                       {"cLabelOrder1", {16, 10, 353, 62}},
                                                       {"cLabelVariant1", {464, 16, 322, 82}}}},
                                           LayoutCase{"MatchCommonPictureLarge",
                                                      QuestionKind::Match,
                                                      u"",
                                                      true,
                                                      kLarge,
                                                      {512, 384},
                                                      {{"cPanelOrder2", {16, 212, 597, 82}},
                                                       {"cLabelVariant2", {676, 212, 534, 82}},
                                                       {"cImageLinkImage", {1225, 16, 39, 144}}}}),
                         [](const ::testing::TestParamInfo<LayoutCase>& info) {
                             // The case name becomes the test name's suffix, so each must be
                             // unique and made only of letters, digits and underscores.
                             return info.param.name;
                         });

// A line too long for its row must shrink below the usual 16 points until its word-wrapped height
// fits the row's text area: 62 pixels for the form 1 inner label, 82 for the form 2 answer label.
// The right part of that line shrinks too, while the short second row keeps 16, and row texts stay
// bold.
TEST_F(ArrangingFrameTest, LongTextsShrinkToTheirRowUnlessTheSizeIsFixed) {
    const char16_t* longLine =
        u"Очень длинный вариант ответа, который не помещается в одну строку и потому должен "
        u"быть уменьшен до размера, при котором он умещается в строке целиком без обрезки";
    for (int form : {1, 2}) {
        TcFrameMatch frame(host);
        QuestionRow row = matchQuestion({u"a=b", u"c=d"}, formParams(form));
        row.Answers[0] = Cp(longLine) + '=' + Cp(longLine);
        prepare(frame, row, QuestionKind::Match);
        QLabel* text = form == 1 ? panel(frame, 1)->textLabel() : answerLabel(frame, 1);
        const int limit = form == 1 ? 62 : 82;
        EXPECT_LT(text->font().pointSize(), 16);
        const QRect wrapped = text->fontMetrics().boundingRect(QRect(0, 0, text->width(), 10000),
                                                               Qt::TextWordWrap, text->text());
        EXPECT_LE(wrapped.height(), limit);
        EXPECT_LT(child<QLabel>(frame, "cLabelVariant1")->font().pointSize(), 16);
        EXPECT_EQ(child<QLabel>(frame, "cLabelVariant2")->font().pointSize(), 16);
        EXPECT_TRUE(text->font().bold());
    }

    // With StaticAnswer on, applyStaticFonts before prepare gives every row label and right part
    // the fixed FontSizeAnswer, here 10 points, however long the text.
    host.settings_.StaticAnswer = true;
    host.settings_.FontSizeAnswer = 10;
    TcFrameMatch frame(host);
    frame.applyStaticFonts();
    QuestionRow row = matchQuestion({u"a=b", u"c=d"});
    row.Answers[0] = Cp(longLine) + '=' + Cp(longLine);
    prepare(frame, row, QuestionKind::Match);
    EXPECT_EQ(panel(frame, 1)->textLabel()->font().pointSize(), 10);
    EXPECT_EQ(answerLabel(frame, 2)->font().pointSize(), 10);
    EXPECT_EQ(child<QLabel>(frame, "cLabelVariant1")->font().pointSize(), 10);
}

TEST_F(ArrangingFrameTest, RowsAndArrowsShowTheirMouseOverPictures) {
    TcFrameOrder frame(host);
    prepare(frame, orderQuestion({u"A", u"B"}), QuestionKind::Order);
    TcRowPanel* first = panel(frame, 1);
    // Sending the enter event straight to the panel stands in for the pointer entering it. The
    // panel's edge pictures switch to their "n1" versions and its text to AnswerActiveFontColor;
    // Leave brings back the "n0" pictures and AnswerFontColor.
    QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), first->mapToGlobal(QPointF(5, 5)));
    QCoreApplication::sendEvent(first, &enter);
    EXPECT_TRUE(samePicture(child<QLabel>(frame, "cImageOrder1n1"), host, "label1n1.png"));
    EXPECT_TRUE(samePicture(child<QLabel>(frame, "cImageOrder1n8"), host, "label8n1.png"));
    EXPECT_EQ(first->textLabel()->palette().color(QPalette::WindowText),
              WindowQColor(colours().AnswerActiveFontColor));
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(first, &leave);
    EXPECT_TRUE(samePicture(child<QLabel>(frame, "cImageOrder1n1"), host, "label1n0.png"));
    EXPECT_EQ(first->textLabel()->palette().color(QPalette::WindowText),
              WindowQColor(colours().AnswerFontColor));

    // In form 2 with two rows, row 2's up arrow is a single arrow; it swaps its picture on enter
    // and leave in the same way, loaded with seeThrough.
    prepare(frame, orderQuestion({u"A", u"B"}, u"type=2"), QuestionKind::Order);
    auto* up = child<TcMoveArrow>(frame, "cImageOrderUp2");
    QEnterEvent enterArrow(QPointF(5, 5), QPointF(5, 5), up->mapToGlobal(QPointF(5, 5)));
    QCoreApplication::sendEvent(up, &enterArrow);
    EXPECT_TRUE(samePicture(up, host, "upsingle_s1.png", true));
    QCoreApplication::sendEvent(up, &leave);
    EXPECT_TRUE(samePicture(up, host, "upsingle_s0.png", true));
}

TEST_F(ArrangingFrameTest, ARowUnderTheRestingPointerIsShownUnderItFromTheSecondQuestion) {
    TcFrameOrder frame(host);
    prepare(frame, orderQuestion({u"A", u"B", u"C"}), QuestionKind::Order);
    // The pointer is left resting over row 2. On the first question nothing is hovered from it;
    // once firstQuestion is false, prepare marks the row under the resting pointer as hovered and
    // shows that row's hover picture.
    QCursor::setPos(panel(frame, 2)->mapToGlobal(QPoint(30, 30)));
    host.firstQuestion = false;
    prepare(frame, orderQuestion({u"A", u"B", u"C"}), QuestionKind::Order);
    EXPECT_TRUE(panel(frame, 2)->hover());
    EXPECT_FALSE(panel(frame, 1)->hover());
    EXPECT_TRUE(samePicture(child<QLabel>(frame, "cImageOrder2n5"), host, "label5n1.png"));
}

// reset during a running exchange stops it and its timer, hides the rows, arrows and file link,
// and switches the background fill off. A stray advanceExchange afterwards must not bring back any
// text.
TEST_F(ArrangingFrameTest, ResetStopsAnExchangeAndEmptiesTheFrame) {
    TcFrameOrder frame(host);
    prepare(frame, orderQuestion({u"A", u"B", u"C"}, u"type=2;file=f"), QuestionKind::Order);
    click(frame, "cImageOrderDown1");
    frame.reset();
    EXPECT_FALSE(frame.exchangeRunning());
    EXPECT_FALSE(child<QTimer>(frame, "cTimerFlashPart")->isActive());
    EXPECT_FALSE(answerLabel(frame, 1)->isVisibleTo(&frame));
    EXPECT_FALSE(answerLabel(frame, 1)->autoFillBackground());
    EXPECT_FALSE(child(frame, "cImageOrderDown1")->isVisibleTo(&frame));
    EXPECT_FALSE(child(frame, "cImageLinkFile")->isVisibleTo(&frame));
    frame.advanceExchange();
    EXPECT_EQ(answerLabel(frame, 2)->text(), "");
}

// Screenshots of the frames as the testing window shows them, with the picture panel drawn
// as a plain box where the window would put it.
class ArrangeScreenshotTest : public ArrangingFrameTest {
protected:
    // The frame is put into a temporary window so the grab also shows the drawn picture box. It is
    // detached again at the end, because the window's destruction would otherwise delete the
    // caller's frame. The box stands 16 pixels in from the right edge and 16 from the top.
    void save(TcArrangeFrame& frame, const QString& name, bool withPicture = false) {
        const QDir screenshots(QString::fromUtf8(QUILMAR_SCREENSHOT_DIR));
        ASSERT_TRUE(screenshots.mkpath(QStringLiteral(".")));
        QWidget window;
        window.resize(frame.size());
        frame.setParent(&window);
        frame.move(0, 0);
        if (withPicture) {
            auto* picture = new QLabel(QStringLiteral("Изображение"), &window);
            picture->setAlignment(Qt::AlignCenter);
            picture->setStyleSheet(QStringLiteral("background: #8fa7c0; color: white;"));
            picture->setGeometry(frame.width() - 16 - host.pictureSize.width(), 16,
                                 host.pictureSize.width(), host.pictureSize.height());
        }
        window.show();
        frame.show();
        EXPECT_TRUE(window.grab().save(screenshots.filePath(name)));
        frame.setParent(nullptr);
    }

    template <typename Frame>
    void shoot(const QuestionRow& row, QuestionKind kind, const QString& name, bool picture) {
        for (const QSize& size : {kDesign, kLarge}) {
            host.pictureSize = size == kDesign ? QSize(321, 240) : QSize(512, 384);
            Frame frame(host);
            frame.resize(size);
            prepare(frame, row, kind, picture);
            if (kind == QuestionKind::Order && panel(frame, 2)->isVisibleTo(&frame)) {
                QTest::mouseClick(panel(frame, 2), Qt::LeftButton);
            }
            const bool beside =
                picture && kind == QuestionKind::Order && row.Params.contains("type=2");
            save(frame, size == kDesign ? name + ".png" : name + "-large.png", beside);
        }
    }
};

TEST_F(ArrangeScreenshotTest, SavesScreenshotsOfBothFramesInBothForms) {
    // The script fixes the row order, so the shots come out the same each run.
    host.drawPositions({3, 0, 2, 1, 4});
    const std::initializer_list<const char16_t*> steps = {
        u"Подготовить рабочее место и проверить наличие всех инструментов", u"Отключить питание",
        u"Снять защитную крышку корпуса",
        u"Заменить неисправный блок на новый, соблюдая полярность подключения проводов",
        u"Включить питание и проверить работу"};
    shoot<TcFrameOrder>(orderQuestion(steps, u"text=t;file=f"), QuestionKind::Order,
                        "frame-order-1", true);
    shoot<TcFrameOrder>(orderQuestion(steps, u"type=2;text=t"), QuestionKind::Order,
                        "frame-order-2", true);
    const std::initializer_list<const char16_t*> pairs = {
        u"Москва=Россия", u"Париж=Франция", u"Канберра=Австралия",
        u"Оттава=Канада, вторая по площади страна мира"};
    shoot<TcFrameMatch>(matchQuestion(pairs, u"text=t"), QuestionKind::Match, "frame-match-1",
                        false);
    shoot<TcFrameMatch>(matchQuestion(pairs, u"type=2"), QuestionKind::Match, "frame-match-2",
                        false);

    // The last shot catches an exchange part-way, three ticks after row 2's down arrow, with the
    // timer stopped so the frame stays at that step.
    TcFrameOrder frame(host);
    prepare(frame, orderQuestion(steps, u"type=2"), QuestionKind::Order);
    click(frame, "cImageOrderDown2");
    holdAnimation(frame, "cTimerFlashPart");
    for (int tick = 0; tick < 3; ++tick) {
        frame.advanceExchange();
    }
    save(frame, QStringLiteral("frame-order-animation.png"));
}

}  // namespace
}  // namespace quilmar
