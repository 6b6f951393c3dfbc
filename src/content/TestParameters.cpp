/*
 * Parses the two kinds of parameters in test markup. Header parameters are read line by line by
 * TestHeaderReader through a table of six entries, each pairing an English key and a Russian key
 * with a store function. A question's parameter line is read all at once by ParseQuestionParams.
 * Russian keys are held as Cp1251 bytes, built once in static tables, because the markup lines are
 * bytes. TestHeaderReader keeps one flag per table entry in the table's order, so the table and
 * isSet_ must keep the same size.
 */
#include "content/TestParameters.h"

#include "base/Cp1251.h"
#include "base/Text.h"
#include "content/Markup.h"

#include <QByteArrayList>

#include <algorithm>
#include <functional>

namespace quilmar {
namespace {

constexpr qint32 kMaxEnlarge = 100;
constexpr int kHoursPerDay = 24;
constexpr int kMinutesPerHour = 60;
constexpr int kSecondsPerMinute = 60;
constexpr qsizetype kLongestTimeOfDay = 8;

// A test parameter in both spellings: wherever the Russian key occurs its value is taken, even
// an empty one, which leaves the line without a usable value.
QByteArray headerValue(const QByteArray& line, const char* englishKey, const QByteArray& russianKey,
                       bool stopAtSemicolon) {
    // The optional separates an absent Russian key from one with an empty value, and only absence
    // falls back to the English key.
    std::optional<QByteArray> russian = FindKeyOccurrence(line, russianKey, stopAtSemicolon);
    return russian ? *std::move(russian) : FindKeyValue(line, englishKey, stopAtSemicolon);
}

struct HeaderParameter {
    const char* englishKey;
    QByteArray russianKey;
    // Time is the only entry looked up with stopAtSemicolon set.
    bool stopAtSemicolon;
    // Stores a value when it is usable and says whether it was.
    std::function<bool(const QByteArray& value, TestHeader& header)> store;
};

// Any written text is usable, even one that its stored form turns into nothing.
template <typename ToStored>
bool storeText(QByteArray TestHeader::*field, const QByteArray& value, TestHeader& header,
               ToStored toStored) {
    if (value.isEmpty()) {
        return false;
    }
    // toStored runs only on non-empty text. For Description it expands line breaks; for Version
    // and Group it is the identity.
    header.*field = toStored(value);
    return true;
}

const std::array<HeaderParameter, 6>& headerParameters() {
    // Order matters here: an entry's index is its flag in TestHeaderReader::isSet_, and each line
    // is offered to the unset entries in this order.
    static const std::array<HeaderParameter, 6> parameters = {{
        {"Version", Cp1251(u"Версия"), false,
         [](const QByteArray& value, TestHeader& header) {
             return storeText(&TestHeader::Version, value, header, std::identity{});
         }},
        {"Group", Cp1251(u"Группа"), false,
         [](const QByteArray& value, TestHeader& header) {
             return storeText(&TestHeader::Group, value, header, std::identity{});
         }},
        {"Time", Cp1251(u"Время"), true,
         [](const QByteArray& value, TestHeader& header) {
             // A Time value that is no time of day leaves TimeLimit alone and the entry unset, so
             // a later line may still set it.
             const std::optional<qint32> seconds = ParseTimeOfDay(value);
             if (seconds) {
                 header.TimeLimit = *seconds;
             }
             return seconds.has_value();
         }},
        {"Enlarge", Cp1251(u"Увеличение"), false,
         [](const QByteArray& value, TestHeader& header) {
             const std::optional<qint32> number = ParseInt32(value);
             if (number) {
                 // An out-of-range number still counts as usable. For example, 150 stores 0, and
                 // later lines can no longer change Enlarge.
                 header.Enlarge = *number >= 0 && *number <= kMaxEnlarge ? *number : 0;
             }
             return number.has_value();
         }},
        {"Select", Cp1251(u"Выбрать"), false,
         [](const QByteArray& value, TestHeader& header) {
             const std::optional<qint32> number = ParseInt32(value);
             if (number) {
                 // Select keeps any parsed number as written, negatives included.
                 header.Select = *number;
             }
             return number.has_value();
         }},
        {"Description", Cp1251(u"Примечание"), false,
         [](const QByteArray& value, TestHeader& header) {
             return storeText(&TestHeader::Description, value, header, ExpandLineBreaks);
         }},
    }};
    return parameters;
}

std::optional<int> parseTimeField(const QByteArray& text, int limit) {
    // A field must be one or two ASCII digits below the limit: "7" and "07" both give 7, while
    // "24" for hours, a sign or a space fails.
    const bool digitsOnly =
        !text.isEmpty() && text.size() <= 2 &&
        std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
    if (!digitsOnly) {
        return std::nullopt;
    }
    const int value = text.toInt();
    return value < limit ? std::optional<int>(value) : std::nullopt;
}

// The Russian words of the question parameters in their byte form, converted once: every
// question's parameters are read with them.
struct QuestionParamWords {
    QByteArray file = Cp1251(u"файл");
    QByteArray text = Cp1251(u"текст");
    QByteArray type = Cp1251(u"тип");
    QByteArray caseSensitive = Cp1251(u"регистр");
    QByteArray severalAnswers = Cp1251(u"несколько");
    QByteArray trueCaption = Cp1251(u"истина");
    QByteArray falseCaption = Cp1251(u"ложь");
    // A range's two captions default to their own keys' words.
    QByteArray fromCaption = Cp1251(u"от");
    QByteArray toCaption = Cp1251(u"до");
    // The lowercase word is what switches an option on in Russian. The capitalised pair are only
    // default captions for the true and false answers.
    QByteArray yes = Cp1251(u"да");
    QByteArray defaultTrueCaption = Cp1251(u"Да");
    QByteArray defaultFalseCaption = Cp1251(u"Нет");
};

const QuestionParamWords& questionParamWords() {
    static const QuestionParamWords words;
    return words;
}

QByteArray paramValue(const QByteArray& params, const char* englishKey,
                      const QByteArray& russianKey) {
    // Unlike headerValue, an empty Russian value here falls back to the English key, because the
    // lookup returns plain bytes with no absence marker.
    const QByteArray russian = FindKeyValue(params, russianKey, true);
    return russian.isEmpty() ? FindKeyValue(params, englishKey, true) : russian;
}

// An option that either spelling may switch on with its own word.
bool switchedOn(const QByteArray& params, const char* englishKey, const QByteArray& russianKey) {
    // Each spelling is checked on its own and either one is enough. Any other word, or a different
    // letter case, leaves the option off.
    return FindKeyValue(params, englishKey, true) == "yes" ||
           FindKeyValue(params, russianKey, true) == questionParamWords().yes;
}

QByteArray captionOrDefault(const QByteArray& params, const char* englishKey,
                            const QByteArray& russianKey, const QByteArray& fallback) {
    // When both spellings give empty text the fallback is used, so a caption can never end up
    // empty.
    const QByteArray caption = paramValue(params, englishKey, russianKey);
    return caption.isEmpty() ? fallback : caption;
}

}  // namespace

void TestHeaderReader::readLine(const QByteArray& line, TestHeader& header) {
    if (stopped_) {
        return;
    }
    const std::array<HeaderParameter, 6>& parameters = headerParameters();
    // Each line is offered to every parameter still unset, so one line may set several. A stored
    // value marks its entry done, while an unusable one leaves it open for later lines.
    for (std::size_t index = 0; index < parameters.size(); ++index) {
        if (isSet_[index]) {
            continue;
        }
        const HeaderParameter& parameter = parameters[index];
        const QByteArray value = headerValue(line, parameter.englishKey, parameter.russianKey,
                                             parameter.stopAtSemicolon);
        if (parameter.store(value, header)) {
            isSet_[index] = true;
        }
    }
}

std::optional<qint32> ParseTimeOfDay(const QByteArray& text) {
    // "hh:mm:ss" is the longest time there is; most lines tried are longer.
    if (text.size() > kLongestTimeOfDay) {
        return std::nullopt;
    }
    // split keeps empty fields, so "1::" has three fields and fails on the empty minutes field.
    const QByteArrayList fields = text.split(':');
    if (fields.size() != 2 && fields.size() != 3) {
        return std::nullopt;
    }
    const std::optional<int> hours = parseTimeField(fields[0], kHoursPerDay);
    const std::optional<int> minutes = parseTimeField(fields[1], kMinutesPerHour);
    // Two fields mean no seconds: "1:30" gives (1 * 60 + 30) * 60 + 0 = 5400.
    const std::optional<int> seconds =
        fields.size() == 3 ? parseTimeField(fields[2], kSecondsPerMinute) : std::optional<int>(0);
    if (!hours || !minutes || !seconds) {
        return std::nullopt;
    }
    // The largest result is 23:59:59, which is 86399, well within qint32.
    return (*hours * kMinutesPerHour + *minutes) * kSecondsPerMinute + *seconds;
}

QByteArray QuestionParamValue(const QByteArray& params, const char* englishKey,
                              const char16_t* russianKey) {
    // The Russian key is converted on every call, whereas ParseQuestionParams uses words converted
    // once.
    return paramValue(params, englishKey, Cp1251(russianKey));
}

QuestionParams ParseQuestionParams(const QByteArray& params) {
    const QuestionParamWords& words = questionParamWords();
    QuestionParams result;
    result.file = paramValue(params, "file", words.file);
    result.text = paramValue(params, "text", words.text);
    // The type is 2 only when either spelling's value is exactly "2"; anything else, absent
    // included, gives 1.
    const bool typeTwo =
        FindKeyValue(params, "type", true) == "2" || FindKeyValue(params, words.type, true) == "2";
    result.type = typeTwo ? 2 : 1;
    result.caseSensitive = switchedOn(params, "register", words.caseSensitive);
    result.severalAnswers = switchedOn(params, "some", words.severalAnswers);
    result.trueCaption =
        captionOrDefault(params, "true", words.trueCaption, words.defaultTrueCaption);
    result.falseCaption =
        captionOrDefault(params, "false", words.falseCaption, words.defaultFalseCaption);
    result.fromCaption = captionOrDefault(params, "from", words.fromCaption, words.fromCaption);
    result.toCaption = captionOrDefault(params, "to", words.toCaption, words.toCaption);
    return result;
}

bool NamesAttachedTextFile(const QByteArray& textValue) {
    return textValue.endsWith(".txt") || textValue.endsWith(".htm");
}

}  // namespace quilmar
