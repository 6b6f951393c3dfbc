/*
 * Reads and writes the Aiken question format as UTF-8 text. AikenReader is a small state machine
 * over trimmed lines. A non-empty line outside a question opens one as its text, option lines add
 * answers, and an ANSWER line marks the right option and closes the question. The first error
 * stops reading and becomes the only result. WriteAiken puts each question back in that shape,
 * flattening line breaks and reporting where it did so.
 */
#include "exchange/AikenFormat.h"

#include "exchange/ExchangeText.h"

#include <QRegularExpression>

namespace quilmar {
namespace {

class AikenReader {
public:
    BankRead read(const QByteArray& content) {
        const Utf8Lines decoded = DecodeUtf8Lines(content);
        if (!decoded.error.isEmpty()) {
            return {.error = decoded.error};
        }
        // Reading stops at the first error, and line numbers start at 1.
        for (qsizetype index = 0; index < decoded.lines.size() && error_.isEmpty(); ++index) {
            readLine(decoded.lines[index].trimmed(), index + 1);
        }
        // Input that ends inside a question is an error reported at the line that opened it.
        if (error_.isEmpty() && open_) {
            fail(questionLine_, QStringLiteral("у вопроса нет строки «ANSWER: буква»"));
        }
        if (!error_.isEmpty()) {
            return {.error = error_};
        }
        return {.bank = std::move(bank_)};
    }

private:
    void fail(qsizetype line, const QString& message) {
        error_ = LinePosition(line) + QStringLiteral(": ") + message;
    }

    void readLine(const QString& line, qsizetype number) {
        // An option is one capital letter followed by "." or ")", so a lowercase or two-letter
        // label is not an option.
        static const QRegularExpression kOption(QStringLiteral("^([A-Z])[.)]\\s*(.*)$"));
        static const QRegularExpression kAnswer(QStringLiteral("^ANSWER:\\s*(.*)$"));
        if (line.isEmpty()) {
            return;
        }
        // Any non-empty line outside a question becomes its text, even one that looks like an
        // option or an ANSWER line.
        if (!open_) {
            open_ = true;
            questionLine_ = number;
            current_ = BankQuestion{};
            current_.position = LinePosition(number);
            current_.text = line;
            letters_.clear();
            return;
        }
        if (const QRegularExpressionMatch answer = kAnswer.match(line); answer.hasMatch()) {
            closeQuestion(answer.captured(1).trimmed(), number);
            return;
        }
        const QRegularExpressionMatch option = kOption.match(line);
        if (!option.hasMatch()) {
            fail(number, QStringLiteral("ожидается вариант вида «A. текст» или «ANSWER: буква»"));
            return;
        }
        if (option.captured(2).trimmed().isEmpty()) {
            fail(number, QStringLiteral("пустой ответ"));
            return;
        }
        // Letters are kept as written, so they need not run A, B, C. Duplicates are kept too, and
        // the ANSWER letter picks the first match.
        letters_.append(option.captured(1));
        current_.answers.append(option.captured(2).trimmed());
        current_.right.append(false);
    }

    void closeQuestion(const QString& letter, qsizetype number) {
        const qsizetype chosen = letters_.indexOf(letter);
        // The count check comes first, so a question with a single option reports too few options
        // even when its letter is also wrong.
        if (letters_.size() < 2) {
            fail(number, QStringLiteral("у вопроса меньше двух вариантов"));
            return;
        }
        if (chosen < 0) {
            fail(number, QStringLiteral("буквы «%1» нет среди вариантов").arg(letter));
            return;
        }
        current_.right[chosen] = true;
        bank_.questions.append(current_);
        open_ = false;
    }

    QuestionBank bank_;
    BankQuestion current_;
    QStringList letters_;
    qsizetype questionLine_ = 0;
    bool open_ = false;
    QString error_;
};

}  // namespace

FormatReach AikenReach() { return {}; }

BankRead ReadAiken(const QByteArray& content) { return AikenReader().read(content); }

QByteArray WriteAiken(const QuestionBank& bank, ExchangeReport& report) {
    QString written;
    const auto oneLine = [&report](const QString& text, const QString& position) {
        if (text.contains(u'\n')) {
            report.append({position, QStringLiteral("переносы строк заменены пробелами")});
        }
        return QString(text).replace(u'\n', u' ');
    };
    for (const BankQuestion& question : bank.questions) {
        written += oneLine(question.text, question.position) + u'\n';
        QChar answerLetter;
        for (qsizetype n = 0; n < question.answers.size(); ++n) {
            // Letters are assigned A, B, C by position, whatever letters were read.
            const QChar letter(static_cast<char16_t>(u'A' + n));
            written += letter + QStringLiteral(". ") +
                       oneLine(question.answers[n], question.position) + u'\n';
            // When several answers are right, the last one's letter is written.
            if (question.right[n]) {
                answerLetter = letter;
            }
        }
        // A blank line follows each question, and the reader skips it.
        written += QStringLiteral("ANSWER: ") + answerLetter + QStringLiteral("\n\n");
    }
    return written.toUtf8();
}

}  // namespace quilmar
