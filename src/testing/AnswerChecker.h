#pragma once

#include "content/Markup.h"
#include "content/RandomEngine.h"
#include "content/TestParameters.h"
#include "content/TestSlot.h"

#include <QByteArray>
#include <QByteArrayList>
#include <QList>

#include <utility>

namespace quilmar {

enum class TestMode { Exam, Verification };

// What the testing run knows about a shown question's attachments and picture, for its
// report entry; the texts are HTML fragments where they go into the HTML report.
struct ReportDecorations {
    QByteArray AttachedTextNote;
    QByteArray AttachedFileNote;
    QByteArray AttachedImageName;
    QByteArray AttachedTextName;
    QByteArray AttachedFileName;
    QByteArray ImageCell;
    QByteArray AnswerCellSpan = " colspan=\"2\"";
};

enum class SubmitOutcome { Ignored, Right, Wrong };

// The answer checking of a run as far as it outlives a question: the counts, the attempts at
// the question on screen and both report lists.
struct CheckingState {
    qint32 RightCount = 0;
    qint32 AttemptNumber = 0;
    bool WrongAtQuestion = false;
    QByteArrayList ReportHtmlLines;
    QByteArrayList ReportTextLines;

    bool operator==(const CheckingState&) const = default;
};

// Number of leading non-empty answer lines, 0 to 5.
int AnswerCount(const QuestionRow& row);

// The order in which a question's answer lines are shown, as their file positions (from 0):
// a random permutation when shuffled, otherwise file order.
QList<int> PresentationOrder(int answerCount, bool shuffle, TRandomEngine& random);

// Decides whether each answer of a run is right, keeps the counts and writes the report
// entries. Every kind is reduced to an expected and a given text; an answer is right when
// they are equal byte for byte, all tolerance being applied while they are built.
class TAnswerChecker {
public:
    void startRun(TestMode mode);
    // After the end of the run no answer is taken any more.
    void endRun() { runEnded_ = true; }

    // Puts a question on screen: `order` gives the file positions of the answer lines in the
    // order the frame shows them (single and multiple, order rows, match left parts).
    void prepare(const QuestionRow& row, int questionNumber, const QList<int>& order,
                 const ReportDecorations& decorations);

    // Updates from the frame of each kind, ignored for a question of another kind; positions
    // count from 1.
    void chooseOption(int position);
    void toggleOption(int position);
    void setTypedText(const QByteArray& text);
    void setRangeTexts(const QByteArray& first, const QByteArray& second);
    void setBelongText(const QByteArray& text);
    void beginExchange();
    // Order: the row texts from top to bottom; match: the left parts from top to bottom.
    void setRowTexts(const QByteArrayList& rows);
    void chooseStatement(const QByteArray& caption);

    SubmitOutcome submit();

    // What an interrupted run keeps of the checking. Restored after startRun and prepare of
    // the question that was on screen, the checker goes on as if the run had never stopped.
    CheckingState checkingState() const;
    void restoreCheckingState(const CheckingState& state);

    // Whether an answer is given: the given value differs from the kind's empty value.
    bool hasAnswer() const { return given_ != emptyValue(); }

    // The right answer as the prompt bubble shows it, in the theme's answer colour
    // (0xRRGGBB).
    QByteArray promptHtml(quint32 answerColour) const;

    QuestionKind kind() const { return kind_; }
    const QuestionParams& params() const { return params_; }
    // The answer lines in the order shown, each without a leading "{A}".
    QByteArrayList displayedAnswers() const;
    // Match: the right parts in file order, shown in the fixed column.
    const QByteArrayList& matchRightParts() const { return matchRight_; }

    const QByteArray& ExpectedAnswer() const { return expected_; }
    const QByteArray& GivenAnswer() const { return given_; }
    const QByteArray& GivenAnswerShown() const { return givenShown_; }
    const QByteArrayList& ShownAnswers() const { return shownAnswers_; }
    const QByteArray& RightAnswerLabel() const { return rightAnswerLabel_; }
    int AttemptNumber() const { return attemptNumber_; }
    bool WrongAtQuestion() const { return wrongAtQuestion_; }
    int RightCount() const { return rightCount_; }
    const QByteArray& AttemptPrefixHtml() const { return attemptPrefixHtml_; }
    const QByteArray& AttemptPrefixText() const { return attemptPrefixText_; }
    const QByteArrayList& ReportHtmlLines() const { return reportHtmlLines_; }
    const QByteArrayList& ReportTextLines() const { return reportTextLines_; }

private:
    struct Outcome;

    QByteArray emptyValue() const;
    bool arrangesRows() const;
    QByteArray folded(const QByteArray& text) const;
    void applyAnswerList();
    bool belongMatches(double number);
    void rebuildRows();
    std::pair<QByteArray, QByteArray> rightAnswer() const;
    Outcome outcome(bool right) const;
    void appendReportEntry(bool right);
    void setAttemptPrefix();

    TestMode mode_ = TestMode::Exam;
    bool runEnded_ = false;
    QuestionKind kind_ = QuestionKind::Single;
    QuestionParams params_;
    int questionNumber_ = 0;
    QByteArray questionText_;
    ReportDecorations decorations_;
    QByteArrayList rows_;
    QByteArrayList matchRight_;

    QByteArray expected_;
    QByteArray given_;
    QByteArray givenShown_;
    QByteArrayList shownAnswers_;
    QByteArray rightAnswerLabel_;
    int attemptNumber_ = 0;
    bool wrongAtQuestion_ = false;
    int rightCount_ = 0;
    QByteArray attemptPrefixHtml_;
    QByteArray attemptPrefixText_;
    QByteArrayList reportHtmlLines_;
    QByteArrayList reportTextLines_;
};

}  // namespace quilmar
