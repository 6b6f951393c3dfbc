/*
 * Checks the six answer-form editors of the question editor. Each test calls open() to build one
 * form in an Esc-closing window, which replaces any earlier form. It then drives the form with
 * showFields, typed keys, or enter, leave and release events sent directly. It reads back
 * fields(), the signals the form emits and the picture file that each mark's current state names.
 * Forms are built by a switch over Form, so a new form needs both switches and the case tables
 * extended.
 */
#include "authoring/ui/TcEditFrames.h"
#include "authoring/ui/TcFrameMark.h"

#include "base/Cp1251.h"
#include "widgets/PictureButton.h"
#include "widgets/TEscapeWindow.h"
#include "widgets/ThemeFolder.h"

#include <QApplication>
#include <QEnterEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QSignalSpy>
#include <QTest>

#include <functional>
#include <memory>
#include <tuple>

#include <gtest/gtest.h>

namespace quilmar {
namespace {

// One value per answer form; the tests loop over tables of these values instead of over the frame
// classes.
enum class Form { Single, Multiple, Input, Order, Match, Fact };

// Gives SCOPED_TRACE a readable label, so a failure inside a loop over forms names the form it
// came from.
const char* formName(Form form) {
    switch (form) {
        case Form::Single:
            return "single";
        case Form::Multiple:
            return "multiple";
        case Form::Input:
            return "input";
        case Form::Order:
            return "order";
        case Form::Match:
            return "match";
        case Form::Fact:
            return "fact";
    }
    return "";
}

// Maps each Form to its frame class, built on the shared theme and parented to the given window;
// the caller owns the frame through the returned pointer.
std::unique_ptr<TcEditFrame> makeFrame(Form form, const ThemeFolder& theme, QWidget* parent) {
    switch (form) {
        case Form::Single:
            return std::make_unique<TcFrameEditSingle>(theme, parent);
        case Form::Multiple:
            return std::make_unique<TcFrameEditMultiple>(theme, parent);
        case Form::Input:
            return std::make_unique<TcFrameEditInput>(theme, parent);
        case Form::Order:
            return std::make_unique<TcFrameEditOrder>(theme, parent);
        case Form::Match:
            return std::make_unique<TcFrameEditMatch>(theme, parent);
        case Form::Fact:
            return std::make_unique<TcFrameEditFact>(theme, parent);
    }
    return nullptr;
}

// A form inside a window that Esc closes, as the editor holds it. No theme is chosen: the
// tests read which picture a mark shows by its state, not by its pixels.
class EditFramesTest : public ::testing::Test {
protected:
    // Assigning frame_ destroys the form opened before, so only the latest form exists and a
    // reference returned by an earlier call must not be used after the next open(). The window is
    // sized to the design width and frame height before it is shown.
    TcEditFrame& open(Form form) {
        frame_ = makeFrame(form, theme_, &window_);
        window_.resize(TcEditFrame::kDesignWidth, TcEditFrame::kFrameHeight);
        window_.show();
        frame_->show();
        return *frame_;
    }

    // Searches the whole subtree of the current frame by object name; EXPECT_NE records a failure
    // that names the missing control but does not stop the test.
    template <typename Control>
    Control& control(const QString& objectName) const {
        auto* found = frame_->findChild<Control*>(objectName);
        EXPECT_NE(found, nullptr) << objectName.toStdString();
        return *found;
    }

    TcFrameMark& mark(const QString& objectName) const { return control<TcFrameMark>(objectName); }

    // The shown state combines the stored mark with the pointer. Traced through the tests below:
    // radiobutton0 is unmarked, 1 is marked, 2 is unmarked under the pointer, and 3 is marked
    // under the pointer. Checkboxes use the same numbering.
    QString picture(const QString& markName) const {
        const TcFrameMark& shown = mark(markName);
        return shown.stateFile(shown.shownState());
    }

    // The event goes straight to the widget, so a mark sees the pointer arrive without a real
    // mouse move; all three positions lie inside the widget.
    static void enter(QWidget& widget) {
        QEnterEvent event(QPointF(1, 1), QPointF(1, 1), QPointF(1, 1));
        QApplication::sendEvent(&widget, &event);
    }

    static void leave(QWidget& widget) {
        QEvent event(QEvent::Leave);
        QApplication::sendEvent(&widget, &event);
    }

    // Only a release is sent, with no press before it; the tests expect marks and picture buttons
    // to act on this release alone.
    static void click(QWidget& widget) {
        QMouseEvent release(QEvent::MouseButtonRelease, QPointF(1, 1), QPointF(1, 1),
                            Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(&widget, &release);
    }

    ThemeFolder theme_{QString()};
    TEscapeWindow window_;
    // Declared after window_, so it is destroyed first. The frame then leaves its parent's child
    // list before the window deletes its children. theme_, declared first, outlives both.
    std::unique_ptr<TcEditFrame> frame_;
};

// Converts the literals to CP1251 in order and leaves the remaining slots as empty byte arrays;
// callers pass at most kMaxAnswers texts.
std::array<QByteArray, kMaxAnswers> texts(std::initializer_list<const char16_t*> typed) {
    std::array<QByteArray, kMaxAnswers> result;
    std::transform(typed.begin(), typed.end(), result.begin(),
                   [](const char16_t* text) { return Cp1251(text); });
    return result;
}

struct RoundTripCase {
    Form form;
    // The frame under test must give back exactly these values, with every other member left at
    // its default.
    FrameFields fields;  // only the form's own members set
};

// Each case holds something a field could alter on the way through: an empty answer, semicolons,
// an equals sign, an {A} already present, leading and trailing spaces with a tab, a 40000-byte
// answer, and CRLF breaks around spaces and an empty line. choice is shared by Single and
// Multiple, and Single gets back all three set marks, so showing fields does not limit a single
// choice to one mark.
std::vector<RoundTripCase> roundTripCases() {
    FrameFields choice;
    choice.answers = texts({u"Москва", u"", u"a;b = {A}c", u" про\tбел ", u"{A}уже"});
    choice.marks = {false, true, true, false, true};
    FrameFields order;
    order.answers = texts({u"первый", u"{A}второй", u"", u"", u"пятый"});
    FrameFields longAnswer;  // longer than a line field holds by default
    // Only the fifth slot is filled, so the order form must also keep the four empty slots in
    // front of it.
    longAnswer.answers[4] = QByteArray(40000, 'x');
    FrameFields match;
    match.answers = texts({u"время года", u"", u"a", u"", u"x=y"});
    match.variants = texts({u"лето", u"только справа", u"", u"", u"z"});
    FrameFields oneLine;
    oneLine.inputAnswer = Cp1251(u"5;6;7");
    FrameFields lines;
    // The input memo must keep CRLF breaks, the spaces around the values and the empty line byte
    // for byte.
    lines.inputAnswer = Cp1251(u"5\r\n 6\r\n\r\n7 ");
    FrameFields isTrue;
    isTrue.factTrue = true;
    FrameFields isFalse;
    isFalse.factFalse = true;
    return {{Form::Single, choice},    {Form::Multiple, choice}, {Form::Order, order},
            {Form::Order, longAnswer}, {Form::Match, match},     {Form::Input, oneLine},
            {Form::Input, lines},      {Form::Fact, isTrue},     {Form::Fact, isFalse}};
}

// fields() returns an optional, compared here with a plain FrameFields. After clearFrame, each
// form must give a default FrameFields, not an empty optional.
TEST_F(EditFramesTest, EachFormGivesBackWhatItShowsAndNothingAfterClearing) {
    for (const RoundTripCase& roundTrip : roundTripCases()) {
        SCOPED_TRACE(formName(roundTrip.form));
        TcEditFrame& frame = open(roundTrip.form);
        frame.showFields(roundTrip.fields);
        EXPECT_EQ(frame.fields(), roundTrip.fields);
        frame.clearFrame();
        EXPECT_EQ(frame.fields(), FrameFields{});
    }
}

TEST_F(EditFramesTest, EachFormCarriesItsTexts) {
    const std::tuple<Form, const char*, QString> cases[] = {
        {Form::Single, "cLabelHeader", "Варианты ответов (установите отметку напротив верного):"},
        {Form::Multiple, "cLabelHeader", "Варианты ответов (установите отметки напротив верных):"},
        {Form::Order, "cLabelHeader", "Последовательность ответов (в нужном порядке):"},
        {Form::Match, "cLabelHeader",
         "Список вариантов сопоставления (например: время года=лето):"},
        {Form::Match, "cLabelText3", "="},
        {Form::Fact, "cLabelHeader",
         "В зависимости от того, верно утверждение или нет, отметьте соответствующий вариант:"},
        {Form::Fact, "cLabelAnswerTrue", "Истина (верно)"},
        {Form::Fact, "cLabelAnswerFalse", "Ложь (неверно)"},
        {Form::Input, "cLabelHeader", InputFrameHeader(QuestionKind::Input)},
        {Form::Input, "cLabelFoot", InputFrameFootnote()},
    };
    // open() replaces the frame, so each row looks at a freshly built form.
    for (const auto& [form, labelName, text] : cases) {
        SCOPED_TRACE(labelName);
        open(form);
        EXPECT_EQ(control<QLabel>(labelName).text(), text);
    }
    // The input form's header is not fixed: setHeader replaces it, and this is checked with the
    // header for range questions.
    auto& input = static_cast<TcFrameEditInput&>(open(Form::Input));
    input.setHeader(InputFrameHeader(QuestionKind::Range));
    EXPECT_EQ(control<QLabel>("cLabelHeader").text(), InputFrameHeader(QuestionKind::Range));
}

// Order owns only the answers, so the variants, marks, input answer and fact flag handed to it
// come back as defaults.
TEST_F(EditFramesTest, FieldsOfOtherFormsAreIgnored) {
    FrameFields everything;
    everything.answers = texts({u"a", u"b", u"c", u"d", u"e"});
    everything.variants = texts({u"v", u"w", u"x", u"y", u"z"});
    everything.marks = {true, false, false, false, false};
    everything.inputAnswer = "1;2";
    everything.factTrue = true;
    FrameFields own;
    own.answers = everything.answers;
    TcEditFrame& frame = open(Form::Order);
    frame.showFields(everything);
    EXPECT_EQ(frame.fields(), own);
}

TEST_F(EditFramesTest, ASingleChoiceClickLeavesOnlyItsMarkOnAndMovesToItsFieldsStart) {
    TcEditFrame& frame = open(Form::Single);
    FrameFields twoRight;
    twoRight.answers = texts({u"один", u"два", u"три", u"", u""});
    twoRight.marks = {true, false, true, false, false};
    // Two marks are set on a single-choice form; only a click below makes the choice exclusive.
    frame.showFields(twoRight);
    EXPECT_EQ(picture("cImageRadioAnswer1"), "radiobutton1.png");
    EXPECT_EQ(picture("cImageRadioAnswer2"), "radiobutton0.png");

    TcFrameMark& second = mark("cImageRadioAnswer2");
    enter(second);
    EXPECT_EQ(picture("cImageRadioAnswer2"), "radiobutton2.png");
    click(second);
    // The click clears the first and third marks that showFields set and leaves only the clicked
    // second one.
    EXPECT_EQ(frame.fields()->marks,
              (std::array<bool, kMaxAnswers>{false, true, false, false, false}));
    EXPECT_EQ(picture("cImageRadioAnswer2"), "radiobutton3.png");
    EXPECT_EQ(picture("cImageRadioAnswer1"), "radiobutton0.png");
    EXPECT_EQ(picture("cImageRadioAnswer3"), "radiobutton0.png");
    // Focus moves to the clicked row's line field, with the cursor placed at position 0.
    auto& field = control<QLineEdit>("cEditAnswer2");
    EXPECT_EQ(frame.focusWidget(), &field);
    EXPECT_EQ(field.cursorPosition(), 0);
    leave(second);
    // After the pointer leaves, the second mark drops from 3 to 1, still marked but no longer lit.
    EXPECT_EQ(picture("cImageRadioAnswer2"), "radiobutton1.png");
}

// A click toggles only the clicked checkbox, and a second click toggles it back. The first mark,
// set by showFields, stays on throughout. Under the pointer the third box shows 3 when checked and
// 2 when unchecked, then 0 once the pointer leaves.
TEST_F(EditFramesTest, AMultipleChoiceClickTurnsOnlyItsOwnMarkOver) {
    TcEditFrame& frame = open(Form::Multiple);
    FrameFields ticked;
    ticked.marks = {true, false, false, false, false};
    frame.showFields(ticked);
    TcFrameMark& third = mark("cImageCheckAnswer3");
    enter(third);
    click(third);
    EXPECT_EQ(picture("cImageCheckAnswer3"), "checkbox3.png");
    EXPECT_EQ(picture("cImageCheckAnswer1"), "checkbox1.png");
    EXPECT_EQ(frame.fields()->marks,
              (std::array<bool, kMaxAnswers>{true, false, true, false, false}));
    click(third);
    EXPECT_EQ(picture("cImageCheckAnswer3"), "checkbox2.png");
    leave(third);
    EXPECT_EQ(picture("cImageCheckAnswer3"), "checkbox0.png");
    EXPECT_EQ(frame.fields()->marks, ticked.marks);
}

// Moving over the true label lights the true mark, and clicking the label chooses it. The true and
// false marks exclude each other: choosing one clears the other.
TEST_F(EditFramesTest, AFactMarkIsChosenByItselfOrByItsLabelWhichAlsoLightsIt) {
    TcEditFrame& frame = open(Form::Fact);
    FrameFields isFalse;
    isFalse.factFalse = true;
    frame.showFields(isFalse);
    auto& trueLabel = control<QLabel>("cLabelAnswerTrue");
    // The pointer comes onto the label from outside the window.
    QTest::mouseMove(&trueLabel, trueLabel.rect().center());
    EXPECT_EQ(picture("cImageRadioAnswerTrue"), "radiobutton2.png");
    click(trueLabel);
    EXPECT_EQ(picture("cImageRadioAnswerTrue"), "radiobutton3.png");
    EXPECT_EQ(picture("cImageRadioAnswerFalse"), "radiobutton0.png");
    EXPECT_TRUE(frame.fields()->factTrue);
    EXPECT_FALSE(frame.fields()->factFalse);
    // The label only lit the mark; a leave event sent to the mark itself returns it to the plain
    // marked picture.
    leave(mark("cImageRadioAnswerTrue"));
    EXPECT_EQ(picture("cImageRadioAnswerTrue"), "radiobutton1.png");

    click(mark("cImageRadioAnswerFalse"));
    EXPECT_FALSE(frame.fields()->factTrue);
    EXPECT_TRUE(frame.fields()->factFalse);
}

// While the form is disabled, an entering pointer does not change the picture. Re-enabling the
// form shows the hover picture, because the mark still has the pointer over it.
TEST_F(EditFramesTest, AMarkOfADisabledFormShowsItsStateButNotThePointer) {
    TcEditFrame& frame = open(Form::Single);
    frame.setEnabled(false);
    FrameFields first;
    first.marks = {true, false, false, false, false};
    frame.showFields(first);
    EXPECT_EQ(picture("cImageRadioAnswer1"), "radiobutton1.png");
    EXPECT_EQ(picture("cImageRadioAnswer2"), "radiobutton0.png");
    enter(mark("cImageRadioAnswer2"));
    EXPECT_EQ(picture("cImageRadioAnswer2"), "radiobutton0.png");
    frame.setEnabled(true);
    EXPECT_EQ(picture("cImageRadioAnswer2"), "radiobutton2.png");
}

struct KeyCase {
    Form form;
    const char* field;
    Qt::Key key;
    // Expected count of storeRequested signals after the key.
    int stores;
    // Expected count of newQuestionRequested signals after the key.
    int newQuestions;
};

// Esc is consumed by the frame as a new-question request, so the TEscapeWindow holding it stays
// visible. In the input memo, Return emits neither signal, because there it breaks the line.
TEST_F(EditFramesTest, EnterStoresAndEscStartsANewQuestionWithoutClosingTheWindow) {
    const KeyCase cases[] = {
        {Form::Single, "cEditAnswer1", Qt::Key_Return, 1, 0},
        {Form::Single, "cEditAnswer5", Qt::Key_Escape, 0, 1},
        {Form::Multiple, "cEditAnswer2", Qt::Key_Enter, 1, 0},
        {Form::Order, "cEditAnswer3", Qt::Key_Escape, 0, 1},
        {Form::Match, "cEditVariant4", Qt::Key_Return, 1, 0},
        {Form::Match, "cEditAnswer5", Qt::Key_Escape, 0, 1},
        {Form::Input, "cMemoAnswer", Qt::Key_Escape, 0, 1},
        {Form::Input, "cMemoAnswer", Qt::Key_Return, 0, 0},
    };
    for (const KeyCase& keyCase : cases) {
        SCOPED_TRACE(std::string(formName(keyCase.form)) + " " + keyCase.field);
        TcEditFrame& frame = open(keyCase.form);
        // The spies are created after open(), so they count only the signals caused by this row's
        // key.
        QSignalSpy stores(&frame, &TcEditFrame::storeRequested);
        QSignalSpy newQuestions(&frame, &TcEditFrame::newQuestionRequested);
        QTest::keyClick(&control<QWidget>(keyCase.field), keyCase.key);
        EXPECT_EQ(stores.count(), keyCase.stores);
        EXPECT_EQ(newQuestions.count(), keyCase.newQuestions);
        EXPECT_TRUE(window_.isVisible());
    }
}

// Plain Return makes a new block and Shift+Return a break inside the block. fields() gives both as
// CRLF, so typing 5, 6 and 7 reads back with two CRLFs.
TEST_F(EditFramesTest, EnterInTheInputMemoBreaksTheLineAndEveryBreakIsCrLf) {
    TcEditFrame& frame = open(Form::Input);
    auto& memo = control<QPlainTextEdit>("cMemoAnswer");
    QTest::keyClicks(&memo, "5");
    QTest::keyClick(&memo, Qt::Key_Return);
    QTest::keyClicks(&memo, "6");
    QTest::keyClick(&memo, Qt::Key_Return, Qt::ShiftModifier);  // a break inside the line
    QTest::keyClicks(&memo, "7");
    EXPECT_EQ(frame.fields()->inputAnswer, "5\r\n6\r\n7");
}

// showFields and clearFrame must not emit edited. One typed character, or one click on a mark,
// must emit it exactly once.
TEST_F(EditFramesTest, OnlyTheUsersChangesCountAsEdits) {
    const std::pair<Form, const char*> typedInto[] = {
        {Form::Single, "cEditAnswer1"},
        {Form::Match, "cEditVariant5"},
        {Form::Input, "cMemoAnswer"},
    };
    for (const auto& [form, fieldName] : typedInto) {
        SCOPED_TRACE(fieldName);
        TcEditFrame& frame = open(form);
        QSignalSpy edits(&frame, &TcEditFrame::edited);
        FrameFields shown;
        shown.answers = texts({u"a", u"b", u"c", u"d", u"e"});
        shown.variants = shown.answers;
        shown.inputAnswer = "1;2";
        shown.marks = {true, false, false, false, false};
        frame.showFields(shown);
        frame.clearFrame();
        EXPECT_EQ(edits.count(), 0);
        QTest::keyClicks(&control<QWidget>(fieldName), "x");
        EXPECT_EQ(edits.count(), 1);
    }
    const std::pair<Form, const char*> clicked[] = {
        {Form::Single, "cImageRadioAnswer4"},
        {Form::Multiple, "cImageCheckAnswer4"},
        {Form::Fact, "cImageRadioAnswerTrue"},
    };
    for (const auto& [form, markName] : clicked) {
        SCOPED_TRACE(markName);
        TcEditFrame& frame = open(form);
        QSignalSpy edits(&frame, &TcEditFrame::edited);
        // No fields are shown first, so the click lands on an unmarked mark of a freshly opened
        // form.
        click(mark(markName));
        EXPECT_EQ(edits.count(), 1);
    }
}

// After text that a test cannot store is typed into a line field, a variant field or the memo,
// fields() gives nullopt instead of a converted value.
TEST_F(EditFramesTest, ATextATestCannotHoldGivesNoFields) {
    const std::pair<Form, const char*> cases[] = {
        {Form::Single, "cEditAnswer3"},
        {Form::Match, "cEditVariant2"},
        {Form::Input, "cMemoAnswer"},
    };
    for (const auto& [form, fieldName] : cases) {
        SCOPED_TRACE(fieldName);
        TcEditFrame& frame = open(form);
        // The key is unknown but the event carries text, so the widget receives the characters as
        // typed input.
        QKeyEvent typed(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QStringLiteral("€ 漢"));
        QApplication::sendEvent(&control<QWidget>(fieldName), &typed);
        EXPECT_EQ(frame.fields(), std::nullopt);
    }
}

struct MatchPlaces {
    int frameWidth;
    int share;  // half the width beyond the design width, halves to even
};

TEST_F(EditFramesTest, TheMatchingColumnsShareTheWidthBeyondTheDesign) {
    // The cases fit a base of 857 with halves rounded to even: 858 gives 0.5, which rounds to 0;
    // 860 gives 1.5, which rounds to 2; 862 gives 2.5, which rounds to 2; 1001 gives exactly 72.
    const MatchPlaces cases[] = {{857, 0}, {858, 0}, {860, 2}, {862, 2}, {864, 4}, {1001, 72}};
    TcEditFrame& frame = open(Form::Match);
    for (const MatchPlaces& places : cases) {
        SCOPED_TRACE(places.frameWidth);
        frame.resize(places.frameWidth, TcEditFrame::kFrameHeight);
        const int d = places.share;
        for (int row = 1; row <= kMaxAnswers; ++row) {
            const QString n = QString::number(row);
            // Both columns widen by the share. The answer's browse button, the equals label and
            // the variant column move right by it.
            EXPECT_EQ(control<QLineEdit>("cEditAnswer" + n).width(), d + 377);
            EXPECT_EQ(control<QWidget>("cImageBrowseAnswer" + n).x(), d + 392);
            EXPECT_EQ(control<QLabel>("cLabelText" + n).x(), d + 416);
            EXPECT_EQ(control<QLineEdit>("cEditVariant" + n).x(), d + 440);
            EXPECT_EQ(control<QLineEdit>("cEditVariant" + n).width(), d + 377);
            // The last browse button is pinned 33 pixels from the right edge, whatever the share.
            EXPECT_EQ(control<QWidget>("cImageBrowseVariant" + n).x(), places.frameWidth - 33);
        }
    }
    // Rows are 24 pixels apart.
    EXPECT_EQ(control<QLineEdit>("cEditAnswer2").y() - control<QLineEdit>("cEditAnswer1").y(), 24);
}

// Answer rows use their own row numbers in browseRequested and answerField, and variant rows use
// five more. Variant 2 therefore comes as 7. Numbers outside these ranges, or rows that a form
// lacks, give nullptr.
TEST_F(EditFramesTest, BrowseButtonsAndAnswerFieldsShareTheDialogsNumbers) {
    TcEditFrame& frame = open(Form::Match);
    QSignalSpy browses(&frame, &TcEditFrame::browseRequested);
    click(control<TPictureButton>("cImageBrowseAnswer2"));
    click(control<TPictureButton>("cImageBrowseVariant2"));
    ASSERT_EQ(browses.count(), 2);
    EXPECT_EQ(browses.at(0).at(0).toInt(), 2);
    EXPECT_EQ(browses.at(1).at(0).toInt(), 7);
    EXPECT_EQ(frame.answerField(2), &control<QLineEdit>("cEditAnswer2"));
    EXPECT_EQ(frame.answerField(7), &control<QLineEdit>("cEditVariant2"));
    EXPECT_EQ(frame.answerField(11), nullptr);
    EXPECT_EQ(open(Form::Single).answerField(6), nullptr);
    EXPECT_EQ(open(Form::Input).answerField(1), nullptr);
}

}  // namespace
}  // namespace quilmar
