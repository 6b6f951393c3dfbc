#pragma once

#include "base/Cp1251.h"
#include "testing/ui/TcArrangeFrame.h"
#include "testing/ui/TcFrameRange.h"
#include "testing/ui/TcQuestionFrame.h"
#include "testing/ui/TfrmTest.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QTest>

namespace quilmar::test {

// Answers the question on screen of a testing window right or wrong, through its frame as the
// test taker does: clicks on options and rows, keys typed into the entries. The checking is
// read only to find the right answer, so any question of any kind, shuffled or not, can be
// answered without knowing it beforehand.
class RunAnswerer {
public:
    explicit RunAnswerer(TfrmTest& window) : window_(window) {}

    // Gives the answer and submits it.
    void answer(bool right) {
        const TAnswerChecker& checker = window_.answerChecker();
        switch (checker.kind()) {
            case QuestionKind::Single:
            case QuestionKind::Fact:
                choose(right);
                break;
            case QuestionKind::Multiple:
                tick(right);
                break;
            case QuestionKind::Input:
                erase();
                type(right ? firstItem(FromCp1251(checker.ExpectedAnswer()))
                           : QStringLiteral("нет"));
                break;
            case QuestionKind::Range:
            case QuestionKind::Belong:
                typeBounds(right);
                break;
            case QuestionKind::Order:
            case QuestionKind::Match:
                arrange(right);
                break;
        }
        window_.onTimerAcceptData();
        window_.submitAnswer();
    }

private:
    bool isRight() const {
        const TAnswerChecker& checker = window_.answerChecker();
        return checker.GivenAnswer() == checker.ExpectedAnswer();
    }

    TcQuestionFrame& frame() const { return *window_.frameOf(window_.answerChecker().kind()); }

    void click(const QString& name) const {
        auto* label = frame().findChild<QWidget*>(name);
        if (label != nullptr) {
            QTest::mouseClick(label, Qt::LeftButton);
        }
    }

    // Single options count from 1, the two statements of a fact from 0.
    void choose(bool right) {
        for (int option = 0; option <= 5; ++option) {
            click(QStringLiteral("cLabelAnswer%1").arg(option));
            if (window_.answerChecker().hasAnswer() && isRight() == right) {
                return;
            }
        }
    }

    // Ticks exactly the marked options, or for a wrong answer the marks with the first (and,
    // when that leaves none, the second) flipped, whatever an earlier attempt left ticked.
    void tick(bool right) {
        QByteArray wanted = window_.answerChecker().ExpectedAnswer();
        if (!right) {
            wanted[0] = wanted[0] == '1' ? '0' : '1';
            if (!wanted.contains('1')) {
                wanted[1] = '1';
            }
        }
        const QByteArray given = window_.answerChecker().GivenAnswer();
        for (qsizetype position = 0; position < wanted.size(); ++position) {
            if (position >= given.size() || given[position] != wanted[position]) {
                click(QStringLiteral("cLabelAnswer%1").arg(position + 1));
            }
        }
    }

    void press(int key, const QString& text) {
        QKeyEvent event(QEvent::KeyPress, key, Qt::NoModifier, text);
        QApplication::sendEvent(&window_, &event);
    }

    void type(const QString& text) {
        for (const QChar character : text) {
            press(character == u'\t' ? int(Qt::Key_Tab) : int(Qt::Key_A), QString(character));
        }
    }

    // Empties the entry that takes the keys: a second attempt starts from what the first typed.
    void erase() {
        for (int character = 0; character < 40; ++character) {
            press(Qt::Key_Backspace, QStringLiteral("\b"));
        }
    }

    // One of the right answers of a list ("Москва; Moscow"), or the one right answer; a list
    // already shown in its display form ("<br>Москва<br>Moscow") gives its first item too.
    static QString firstItem(QString expected) {
        expected.replace(QStringLiteral("<br>"), QStringLiteral(";"));
        const QStringList items = expected.split(u';', Qt::SkipEmptyParts);
        return items.isEmpty() ? expected : items.first().trimmed();
    }

    // Ranges and intervals are written "low<>high": the bounds themselves are a right range
    // and a number inside the interval.
    void typeBounds(bool right) {
        const QString expected = firstItem(FromCp1251(window_.answerChecker().ExpectedAnswer()));
        const QString low = expected.section(QStringLiteral("<>"), 0, 0);
        const QString high = expected.section(QStringLiteral("<>"), 1, 1);
        if (window_.answerChecker().kind() != QuestionKind::Range) {
            erase();
            type(right ? low : QStringLiteral("99999"));
            return;
        }
        if (static_cast<TcFrameRange&>(frame()).activeBoxIndex() == 1) {
            type(QStringLiteral("\t"));
        }
        erase();
        type(low + u'\t');
        erase();
        type(high + (right ? QString() : QStringLiteral("1")));
    }

    // The items of an order or match answer, each written after "<br>".
    static QByteArrayList parts(QByteArray answer) {
        QByteArrayList split = answer.replace("<br>", "\x01").split('\x01');
        split.removeFirst();
        return split;
    }

    // A row's place in the right answer: order rows by their text, match rows by their left
    // part.
    static qsizetype rank(const QByteArray& row, const QByteArrayList& expected) {
        const QByteArray key = row.left(row.indexOf('=') + 1);
        for (qsizetype place = 0; place < expected.size(); ++place) {
            if (expected[place] == row || (!key.isEmpty() && expected[place].startsWith(key))) {
                return place;
            }
        }
        return expected.size();
    }

    // Rows are put in order one exchange of neighbours at a time; a wrong answer exchanges the
    // first two rows of a right arrangement.
    void arrange(bool right) {
        const QByteArrayList expected = parts(window_.answerChecker().ExpectedAnswer());
        for (qsizetype pass = 0; pass < expected.size() && !isRight(); ++pass) {
            for (int row = 0; row + 1 < expected.size(); ++row) {
                const QByteArrayList given = parts(window_.answerChecker().GivenAnswer());
                if (rank(given.value(row), expected) > rank(given.value(row + 1), expected)) {
                    exchangeDown(row);
                }
            }
        }
        if (!right && isRight()) {
            exchangeDown(0);
        }
    }

    void exchangeDown(int row) {
        auto& arranging = static_cast<TcArrangeFrame&>(frame());
        click(QStringLiteral("cLabelOrder%1").arg(row + 1));
        click(QStringLiteral("cImageDown"));
        while (arranging.exchangeRunning()) {
            arranging.advanceExchange();
        }
    }

    TfrmTest& window_;
};

}  // namespace quilmar::test
