#pragma once

#include <QByteArray>

#include <array>
#include <optional>

namespace quilmar {

// The test parameters of the header, each at its absent value until a line sets it.
struct TestHeader {
    QByteArray Version;
    QByteArray Group;
    qint32 TimeLimit = 0;    // seconds of the allowed time of day; 0 is no limit
    qint32 Enlarge = 0;      // 0 to 100
    qint32 Select = 0;       // as written; the testing run decides whether it applies
    QByteArray Description;  // with CR LF line breaks

    bool operator==(const TestHeader&) const = default;
};

// Reads test parameters line by line: the first line that gives a parameter a usable value
// sets it, later lines leave it alone.
class TestHeaderReader {
public:
    // Examines one line whose comment has already been removed.
    void readLine(const QByteArray& line, TestHeader& header);

    // After the first question no line sets a parameter any more.
    void stop() { stopped_ = true; }

    bool operator==(const TestHeaderReader&) const = default;

private:
    std::array<bool, 6> isSet_{};
    bool stopped_ = false;
};

// "h:mm" or "h:mm:ss" (hours 0 to 23) as seconds; empty when the text is no time of day.
std::optional<qint32> ParseTimeOfDay(const QByteArray& text);

// The options of a question's "{S}" line, at their defaults when absent.
struct QuestionParams {
    QByteArray file;
    QByteArray text;
    int type = 1;  // 1: shared move buttons, 2: buttons on every row
    bool caseSensitive = false;
    bool severalAnswers = false;
    QByteArray trueCaption;
    QByteArray falseCaption;
    QByteArray fromCaption;
    QByteArray toCaption;
};

QuestionParams ParseQuestionParams(const QByteArray& params);

// The value of a question parameter in either spelling, up to the next ";": the Russian
// key's value, when not empty, wins over the English one.
QByteArray QuestionParamValue(const QByteArray& params, const char* englishKey,
                              const char16_t* russianKey);

// Whether a text parameter names a file (".txt" or ".htm", compared exactly) rather than
// being the text itself.
bool NamesAttachedTextFile(const QByteArray& textValue);

}  // namespace quilmar
