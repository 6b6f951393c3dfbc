#pragma once

#include "content/Markup.h"
#include "content/TestSlot.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace quilmar {

// One thing a reader or writer could not carry over exactly: where it stands in the source
// ("строка 12", "вопрос 3", "<question> в строке 40") and what happened to it.
struct ExchangeNote {
    QString position;
    QString reason;

    bool operator==(const ExchangeNote&) const = default;
};
using ExchangeReport = QList<ExchangeNote>;

struct NumberInterval {
    double low = 0;
    double high = 0;

    bool operator==(const NumberInterval&) const = default;
};

// A question as the exchange formats hold it: Unicode texts, no markup. Only the members of
// its kind matter.
struct BankQuestion {
    QuestionKind kind = QuestionKind::Single;
    QString position;     // where it came from, for the report
    QString text;         // line breaks as "\n"
    QStringList answers;  // choice and order texts, accepted inputs, the left sides of match
    QList<bool> right;    // single and multiple: one mark per answer
    QStringList matches;  // match: the right side of each pair
    bool caseSensitive = false;
    QList<NumberInterval> intervals;  // belong
    bool factTrue = false;
    QString pictureName;           // the file-name part only
    QByteArray pictureBytes;       // a picture the source carried inside itself
    QString attachedFileName;      // a file other than a picture, named by "file="
    QByteArray attachedFileBytes;  // as the source carried it inside itself

    bool operator==(const BankQuestion&) const = default;
};

struct QuestionBank {
    QString group;
    QList<BankQuestion> questions;
};

// What a reader gives: a bank, or the error that refuses the whole file; notes either way.
struct BankRead {
    std::optional<QuestionBank> bank{};
    QString error{};
    ExchangeReport report{};
};

// What each format can hold, besides single-choice questions.
struct FormatReach {
    bool multiple = false;
    bool input = false;
    bool caseSensitive = false;
    bool belong = false;
    bool order = false;
    bool match = false;
    bool fact = false;
    bool pictures = false;
};

// A test as the loader and WriteSlotAsTest know it, built from a bank: the group and the
// questions in the markup's byte form (Windows-1251). Whatever changes on the way (text that
// Windows-1251 cannot hold, answers beyond the fifth, text the markup would read otherwise)
// is reported.
TestSlot BankToSlot(const QuestionBank& bank, ExchangeReport& report);

// The questions of a test that a format can hold; every question, answer, parameter or
// header value it cannot hold is reported. Pictures are read from testFolder when the format
// carries them.
QuestionBank SlotToBank(const TestSlot& slot, const FormatReach& reach, const QString& testFolder,
                        ExchangeReport& report);

// "строка N", the position of a line in a text bank.
QString LinePosition(qsizetype line);

// Said of feedback, which a test has no place for.
QString FeedbackLeftOutReason();

// The first category a bank names (without the platform's "$course$/top/" context) becomes
// the test's group; a later, different one is reported, as a test has one group.
void TakeCategory(QString path, const QString& position, bool& categorySeen, QuestionBank& bank,
                  ExchangeReport& report);

// A number as a belong interval writes it ("," before the fraction) and as the exchange
// formats write it ("." before the fraction).
QString MarkupNumber(double value);
QString ExchangeNumber(double value);
std::optional<double> ParseExchangeNumber(QString text);
// A grade fraction as the platform lists them: at most five decimals ("33.33333", "-100").
QString FractionText(double percent);

// The file-name part of a name, whichever separator it uses; "../x.png" gives "x.png".
QString FileNamePart(const QString& name);

// Largest picture a bank may carry inside itself, decoded.
inline constexpr qint64 kMaxEmbeddedPictureBytes = 16 * 1024 * 1024;

}  // namespace quilmar
