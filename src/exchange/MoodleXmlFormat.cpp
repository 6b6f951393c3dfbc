/*
 * Reads and writes Moodle XML question banks. Reading first builds an element tree with
 * TreeReader, which refuses DTDs, overly deep or large documents and oversized embedded files.
 * QuizReader then walks each top-level <question> and converts every supported type into a
 * BankQuestion. It reports each part a test cannot hold in an ExchangeReport. A fault anywhere
 * throws XmlFault, which refuses the whole document and keeps only its message. Writing goes the
 * other way: each BankQuestion becomes a <question> element of the matching type, preceded by a
 * category question when the bank has a group.
 */
#include "exchange/MoodleXmlFormat.h"

#include "exchange/ExchangeText.h"
#include "testing/QuestionPicture.h"

#include <QCoreApplication>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

#include <algorithm>

namespace quilmar {
namespace {

// Fractions are percentages of the mark, so 100 is a fully right answer and 0 a wrong one.
constexpr double kFullFraction = 100;
// Base64 takes four characters for every three bytes.
constexpr qint64 kMaxEmbeddedPictureCharacters = kMaxEmbeddedPictureBytes / 3 * 4 + 4;
// Prefix by which question HTML refers to a file embedded in the same question.
constexpr char kPluginFilePrefix[] = "@@PLUGINFILE@@/";

// An element as read: its text, attributes and children, and the line it starts on.
struct XmlElement {
    QString name;
    QXmlStreamAttributes attributes;
    QString text;
    qint64 line = 0;
    QList<XmlElement> children;

    // Returns the first child of that name, or null. The pointer stays valid only while children
    // is left unchanged.
    const XmlElement* child(QStringView childName) const {
        const auto found = std::find_if(
            children.cbegin(), children.cend(),
            [childName](const XmlElement& element) { return element.name == childName; });
        return found == children.cend() ? nullptr : &*found;
    }

    // All children of that name, in document order.
    QList<const XmlElement*> all(QStringView childName) const {
        QList<const XmlElement*> found;
        for (const XmlElement& element : children) {
            if (element.name == childName) {
                found.append(&element);
            }
        }
        return found;
    }

    // The text of its "<text>" element, or its own.
    const QString& ownText() const {
        const XmlElement* textElement = child(u"text");
        return textElement != nullptr ? textElement->text : text;
    }

    // The text of a child's "<text>" element, or of the child itself.
    QString childText(QStringView childName) const {
        const XmlElement* found = child(childName);
        return found != nullptr ? found->ownText().trimmed() : QString();
    }

    QString attribute(QStringView attributeName) const {
        return attributes.value(attributeName.toString()).toString();
    }

    // Names the element and its starting line, for the report and for fault messages.
    QString where() const { return QStringLiteral("<%1> в строке %2").arg(name).arg(line); }
};

// Thrown anywhere during a read and caught only in QuizReader::read, so one fault discards
// everything read so far.
struct XmlFault {
    QString message;
};

[[noreturn]] void fail(const XmlElement& element, const QString& message) {
    throw XmlFault{element.where() + QStringLiteral(": ") + message};
}

// Deeper than any bank the platform writes (its texts sit five levels down); a document
// nested further is refused before building or freeing its tree could exhaust the stack.
constexpr int kMaxElementDepth = 64;
// A question takes a few dozen elements, so this is room for tens of thousands of questions;
// a document of more is refused before its tree could exhaust the memory.
constexpr qsizetype kMaxElements = 1'000'000;

// Message for a reference to an undeclared entity, whether the reader faults on it or returns it
// as a token.
QString unknownEntityFault(qint64 line, const QString& name) {
    return QStringLiteral("строка %1: ссылка на неизвестную сущность «&%2;»").arg(line).arg(name);
}

// Whether the reader's fault is the one Qt words with sourceText (its message may be
// translated).
bool readerSays(const QXmlStreamReader& reader, const char* sourceText) {
    // Comparing against the translated source text keeps the check working whether or not a
    // translation of Qt's messages is installed.
    return reader.errorString() == QCoreApplication::translate("QXmlStream", sourceText);
}

// Only these elements carry base64 file content, so only their text is held to the size limit
// while the tree is built.
bool holdsEmbeddedFile(QStringView elementName) {
    return elementName == u"file" || elementName == u"image_base64";
}

// Remembers the entity a document names without declaring it, so that the fault names it.
class UndeclaredEntity : public QXmlStreamEntityResolver {
public:
    // Returning an empty string leaves the entity unresolved, so the reader fails on it. The name
    // is kept for readerFault.
    QString resolveUndeclaredEntity(const QString& name) override {
        name_ = name;
        return {};
    }
    const QString& name() const { return name_; }

private:
    QString name_;
};

// Builds the element tree, refusing a document type declaration, elements nested deeper than
// kMaxElementDepth or more than kMaxElements of them, and any embedded file text longer than an
// embedded picture may be.
class TreeReader {
public:
    // Members initialise in declaration order, so undeclaredEntity_ exists before reader_ takes
    // its address. It is also destroyed after reader_. content_ refers to the caller's bytes,
    // which must outlive this reader.
    explicit TreeReader(const QByteArray& content) : content_(content), reader_(content) {
        reader_.setEntityResolver(&undeclaredEntity_);
    }

    // Skips everything before the first start element, such as the XML declaration, comments and
    // processing instructions, but refuses a DTD. Reaching the end with no element at all yields
    // readerFault, which reports a missing <quiz> when the reader saw no error.
    XmlElement root() {
        while (!reader_.atEnd()) {
            const QXmlStreamReader::TokenType token = reader_.readNext();
            if (token == QXmlStreamReader::DTD) {
                throw XmlFault{QStringLiteral("строка %1: объявление типа документа (DTD) не "
                                              "принимается")
                                   .arg(reader_.lineNumber())};
            }
            if (token == QXmlStreamReader::StartElement) {
                return element(1);
            }
        }
        throw XmlFault{readerFault()};
    }

private:
    // Builds the most specific message it can. An undeclared entity comes first, then a bad
    // character reference, then an encoding fault; otherwise it uses the reader's own line and
    // message.
    QString readerFault() const {
        if (!reader_.hasError()) {
            return QStringLiteral("нет элемента <quiz>");
        }
        if (!undeclaredEntity_.name().isEmpty()) {
            return unknownEntityFault(reader_.lineNumber(), undeclaredEntity_.name());
        }
        if (readerSays(reader_, "Invalid character reference.")) {
            return QStringLiteral("строка %1: ссылка на символ, которого в XML быть не может")
                .arg(reader_.lineNumber());
        }
        // The reader decodes ahead of what it parsed, so it names the wrong line.
        if (readerSays(reader_, "Encountered incorrectly encoded content.")) {
            // ForEachUtf8Line is given a do-nothing callback only to find the first line that is
            // not valid UTF-8. A non-empty result replaces the reader's message; an empty one
            // falls through to the reader's line.
            const QString badLine = ForEachUtf8Line(content_, [](const QString&) {});
            if (!badLine.isEmpty()) {
                return badLine;
            }
        }
        return QStringLiteral("строка %1: %2").arg(reader_.lineNumber()).arg(reader_.errorString());
    }

    // Called with the reader on a StartElement and returns once its matching EndElement is read,
    // so recursion depth follows nesting depth. The root is depth 1. elementCount_ counts across
    // the whole document, not per subtree.
    XmlElement element(int depth) {
        XmlElement current{reader_.name().toString(), {}, {}, reader_.lineNumber(), {}};
        if (depth > kMaxElementDepth) {
            fail(current,
                 QStringLiteral("элементы вложены глубже %1 уровней").arg(kMaxElementDepth));
        }
        if (++elementCount_ > kMaxElements) {
            fail(current, QStringLiteral("элементов больше %1").arg(kMaxElements));
        }
        current.attributes = reader_.attributes();
        // Else each element would keep a copy of the reader's roomy attribute list.
        current.attributes.squeeze();
        while (!reader_.atEnd()) {
            const QXmlStreamReader::TokenType token = reader_.readNext();
            if (token == QXmlStreamReader::StartElement) {
                current.children.append(element(depth + 1));
            } else if (token == QXmlStreamReader::Characters) {
                // Text can arrive in several Characters tokens, split around child elements,
                // comments or CDATA, so it is appended. The size check runs after each piece so an
                // oversized file is refused before all of it is held.
                current.text += reader_.text();
                if (holdsEmbeddedFile(current.name) &&
                    current.text.size() > kMaxEmbeddedPictureCharacters) {
                    fail(current, QStringLiteral("вложенный файл больше %1 МБ")
                                      .arg(kMaxEmbeddedPictureBytes / (1024 * 1024)));
                }
            } else if (token == QXmlStreamReader::EntityReference) {
                // An entity reference the reader hands back unresolved refuses the document rather
                // than silently losing its text.
                throw XmlFault{unknownEntityFault(reader_.lineNumber(), reader_.name().toString())};
            } else if (token == QXmlStreamReader::EndElement) {
                return current;
            }
        }
        // Reached only when input ends or fails before this element's end tag.
        throw XmlFault{readerFault()};
    }

    const QByteArray& content_;
    UndeclaredEntity undeclaredEntity_;
    QXmlStreamReader reader_;
    qsizetype elementCount_ = 0;
};

class QuizReader {
public:
    // Meant for a single use, since the bank and report are moved out on success. Only <question>
    // children directly under <quiz> are read; other children of <quiz> are ignored. On a fault
    // the result carries only the error, and the notes gathered so far are dropped.
    BankRead read(const QByteArray& content) {
        try {
            const XmlElement quiz = TreeReader(content).root();
            if (quiz.name != u"quiz") {
                fail(quiz, QStringLiteral("ожидается <quiz>"));
            }
            for (const XmlElement* question : quiz.all(u"question")) {
                readQuestion(*question);
            }
        } catch (const XmlFault& fault) {
            return {.error = fault.message};
        }
        return {.bank = std::move(bank_), .report = std::move(report_)};
    }

private:
    void note(const XmlElement& element, const QString& reason) {
        report_.append({element.where(), reason});
    }

    // Text, feedback, hints and grade are reported before the type is known, so even a question of
    // an unsupported type reports them. Files are read only for questions that were taken, so a
    // skipped question's embedded files are never decoded.
    void readQuestion(const XmlElement& element) {
        const QString type = element.attribute(u"type");
        if (type == u"category") {
            // categorySeen_ is shared across calls so that TakeCategory can tell the first
            // category question from later ones.
            TakeCategory(element.childText(u"category"), element.where(), categorySeen_, bank_,
                         report_);
            return;
        }
        BankQuestion question;
        question.position = element.where();
        question.text = formattedText(element, element.child(u"questiontext"));
        noteFeedback(element);
        noteHintsAndGrade(element);
        bool taken = false;
        if (type == u"multichoice") {
            taken = readChoice(element, question);
        } else if (type == u"truefalse") {
            taken = readTrueFalse(element, question);
        } else if (type == u"shortanswer") {
            taken = readShortAnswer(element, question);
        } else if (type == u"numerical") {
            taken = readNumerical(element, question);
        } else if (type == u"matching") {
            taken = readMatching(element, question);
        } else if (type == u"ordering") {
            taken = readOrdering(element, question);
        } else {
            note(element, QStringLiteral("вопрос вида «%1» не перенесён").arg(type));
        }
        if (taken) {
            readFiles(element, question);
            bank_.questions.append(std::move(question));
        }
    }

    // The holder's text as a test holds it; pictured (when given) tells whether HTML pictures
    // went.
    QString formattedText(const XmlElement& question, const XmlElement* holder,
                          bool* pictured = nullptr) {
        // A missing holder gives empty text and leaves pictured untouched.
        if (holder == nullptr) {
            return {};
        }
        const QString& text = holder->ownText();
        // Any format other than "html", including plain, markdown or a missing attribute, is taken
        // literally after trimming. Only HTML passes through PlainTextFromHtml, which reports
        // dropped formatting and any pictures.
        if (holder->attribute(u"format") != u"html") {
            return text.trimmed();
        }
        bool dropped = false;
        const QString plain = PlainTextFromHtml(text, &dropped, pictured);
        if (dropped) {
            note(question, QStringLiteral("оформление HTML в <%1> снято").arg(holder->name));
        }
        return plain;
    }

    void noteFeedback(const XmlElement& question) {
        // Each non-empty question-level feedback is reported once under its own element name.
        for (const char16_t* name : {u"generalfeedback", u"correctfeedback",
                                     u"partiallycorrectfeedback", u"incorrectfeedback"}) {
            if (!question.childText(name).isEmpty()) {
                note(question,
                     QStringLiteral("отзыв <%1> не перенесён").arg(QString::fromUtf16(name)));
            }
        }
        for (const XmlElement* answer : question.all(u"answer")) {
            if (!answer->childText(u"feedback").isEmpty()) {
                note(*answer, FeedbackLeftOutReason());
            }
        }
    }

    // A test gives every question the same weight, one mark, and no hints.
    void noteHintsAndGrade(const XmlElement& question) {
        for (const XmlElement* hint : question.all(u"hint")) {
            if (!hint->ownText().trimmed().isEmpty()) {
                note(*hint, QStringLiteral("подсказка не перенесена"));
            }
        }
        const XmlElement* grade = question.child(u"defaultgrade");
        if (grade == nullptr) {
            return;
        }
        // An unparsable grade compares as unequal to 1, so it is reported with its raw trimmed
        // text. A grade that parses to 1 passes silently.
        const std::optional<double> weight = ParseExchangeNumber(grade->text);
        if (weight != 1.0) {
            note(*grade,
                 QStringLiteral("вес вопроса %1 не перенесён: в тесте вопросы весят поровну")
                     .arg(weight ? ExchangeNumber(*weight) : grade->text.trimmed()));
        }
    }

    // A missing or malformed attribute reads as 0, so such an answer counts as wrong. In ordering
    // it sorts first.
    static double fraction(const XmlElement& answer) {
        return answer.attribute(u"fraction").toDouble();
    }

    // An answer's text, and whether it shows a picture or carries a file besides.
    struct AnswerContent {
        QString text;
        bool pictured = false;
    };

    AnswerContent answerContent(const XmlElement& question, const XmlElement& answer) {
        AnswerContent content;
        content.text = formattedText(question, &answer, &content.pictured);
        content.pictured = content.pictured || answer.child(u"file") != nullptr;
        return content;
    }

    // The text of an answer; nothing for an answer that is only a picture or a file, as an
    // answer of a test is text alone. Either is reported; an answer of nothing at all refuses
    // the file.
    std::optional<QString> keptAnswerText(const XmlElement& answer, const AnswerContent& content) {
        // An answer that is pictured but has no text is kept out; one with both keeps its text and
        // reports the picture. Only an answer with neither refuses the whole document.
        const auto& [text, pictured] = content;
        if (text.isEmpty() && !pictured) {
            fail(answer, QStringLiteral("пустой ответ"));
        }
        if (text.isEmpty()) {
            note(answer, QStringLiteral("ответ без текста (рисунок или файл) не перенесён: ответ в "
                                        "тесте — только текст"));
            return std::nullopt;
        }
        if (pictured) {
            note(answer, QStringLiteral("рисунок или файл в ответе не перенесён: ответ в тесте — "
                                        "только текст"));
        }
        return text;
    }

    std::optional<QString> answerText(const XmlElement& question, const XmlElement& answer) {
        return keptAnswerText(answer, answerContent(question, answer));
    }

    // As the platform reads "<single>": "false", "0" or nothing in it means multiple choice,
    // and a question without it is single choice.
    static bool singleChoice(const XmlElement& question) {
        // For example, <single>true</single> or <single>1</single> gives single choice, while
        // <single/>, "false" or "0" gives multiple.
        const XmlElement* single = question.child(u"single");
        if (single == nullptr) {
            return true;
        }
        const QString value = single->text.trimmed();
        return !value.isEmpty() && value != u"false" && value != u"0";
    }

    bool readChoice(const XmlElement& element, BankQuestion& question) {
        const bool single = singleChoice(element);
        question.kind = single ? QuestionKind::Single : QuestionKind::Multiple;
        for (const XmlElement* answer : element.all(u"answer")) {
            const std::optional<QString> text = answerText(element, *answer);
            if (!text) {
                continue;
            }
            const double weight = fraction(*answer);
            // Single choice counts only a full 100 as right. Multiple counts any positive weight:
            // fractions 50, 50 and -100 give right, right, wrong. A partial weight under single
            // choice becomes wrong and is reported; negative weights under multiple are not
            // reported.
            const bool right = single ? weight == kFullFraction : weight > 0;
            if (single && weight != 0 && weight != kFullFraction) {
                note(*answer, QStringLiteral("вес %1% не перенесён: ответ единичного выбора либо "
                                             "верен, либо нет")
                                  .arg(ExchangeNumber(weight)));
            }
            question.answers.append(*text);
            question.right.append(right);
        }
        // Kept even if every answer was dropped, so the question may end with no answers.
        return true;
    }

    // The answer of the whole mark decides. It reads as "true" or "false" by its text, or, worded
    // otherwise (older exports wrote the platform's localised words), by its place, as the
    // format puts "true" first.
    bool readTrueFalse(const XmlElement& element, BankQuestion& question) {
        question.kind = QuestionKind::Fact;
        const QList<const XmlElement*> answers = element.all(u"answer");
        // Only the first answer with the full mark decides; later answers are not looked at. For
        // example, "верно" at place 0 with 100 gives true, and "false" at place 0 with 100 gives
        // false.
        for (qsizetype place = 0; place < answers.size(); ++place) {
            if (fraction(*answers[place]) == kFullFraction) {
                const QString text = answers[place]->childText(u"text");
                question.factTrue = text == u"true" || (text != u"false" && place == 0);
                return true;
            }
        }
        note(element, QStringLiteral("вопрос пропущен: нет верного ответа"));
        return false;
    }

    bool readShortAnswer(const XmlElement& element, BankQuestion& question) {
        question.kind = QuestionKind::Input;
        // Only the exact text "1" turns case sensitivity on; anything else, including a missing
        // element, leaves it off.
        question.caseSensitive = element.childText(u"usecase") == u"1";
        for (const XmlElement* answer : element.all(u"answer")) {
            const std::optional<QString> text = answerText(element, *answer);
            if (!text) {
                continue;
            }
            // Partial-weight answers are dropped with a note. The question survives only if at
            // least one answer carries the full 100.
            if (fraction(*answer) == kFullFraction) {
                question.answers.append(*text);
            } else {
                note(*answer, QStringLiteral("ответ «%1» с весом %2% не перенесён: в тесте ответ "
                                             "либо верен, либо нет")
                                  .arg(*text, ExchangeNumber(fraction(*answer))));
            }
        }
        return !question.answers.isEmpty();
    }

    bool readNumerical(const XmlElement& element, BankQuestion& question) {
        question.kind = QuestionKind::Belong;
        for (const XmlElement* answer : element.all(u"answer")) {
            const std::optional<QString> text = answerText(element, *answer);
            if (!text) {
                continue;
            }
            const std::optional<double> value = ParseExchangeNumber(*text);
            // A missing tolerance means an exact value, so it is parsed as 0.
            const std::optional<double> tolerance = ParseExchangeNumber(
                answer->childText(u"tolerance").isEmpty() ? QStringLiteral("0")
                                                          : answer->childText(u"tolerance"));
            // The note quotes the fraction even when the real cause is an unparsable value or
            // tolerance.
            if (fraction(*answer) != kFullFraction || !value || !tolerance) {
                note(*answer, QStringLiteral("числовой ответ «%1» с весом %2% не перенесён")
                                  .arg(*text, ExchangeNumber(fraction(*answer))));
                continue;
            }
            // The sign of the tolerance is ignored: value 5 with tolerance -1 or 1 gives the
            // interval [4, 6].
            question.intervals.append(
                {*value - std::abs(*tolerance), *value + std::abs(*tolerance)});
        }
        // Units are reported as a whole, never converted.
        if (!element.all(u"unit").isEmpty() || element.child(u"units") != nullptr) {
            note(element, QStringLiteral("единицы измерения не перенесены"));
        }
        return !question.intervals.isEmpty();
    }

    // A pair whose left side is only a picture is left out, reported; the question goes when
    // fewer than two pairs remain.
    bool readMatching(const XmlElement& element, BankQuestion& question) {
        question.kind = QuestionKind::Match;
        qsizetype pairs = 0;
        // pairs counts subquestions with a left side, including picture-only ones later dropped.
        // The two checks below therefore differ: too few pairs in the file refuses the document,
        // while too few after dropping pictures only skips the question.
        for (const XmlElement* pair : element.all(u"subquestion")) {
            const AnswerContent left = answerContent(element, *pair);
            const XmlElement* answer = pair->child(u"answer");
            const QString right = answer != nullptr ? answer->childText(u"text") : QString();
            // Every subquestion must have a right side; an empty one refuses the document, even
            // for a distractor.
            if (right.isEmpty()) {
                fail(*pair, QStringLiteral("пустой ответ"));
            }
            // A subquestion with no left side is a distractor. The test has no place for extra
            // right sides, so it is reported and dropped.
            if (left.text.isEmpty() && !left.pictured) {
                note(*pair, QStringLiteral("лишний вариант «%1» без пары не перенесён").arg(right));
                continue;
            }
            ++pairs;
            if (const std::optional<QString> kept = keptAnswerText(*pair, left)) {
                question.answers.append(*kept);
                question.matches.append(right);
            }
        }
        if (pairs < 2) {
            fail(element, QStringLiteral("в сопоставлении нужно не меньше двух пар"));
        }
        if (question.answers.size() < 2) {
            note(element,
                 QStringLiteral("вопрос пропущен: в сопоставлении осталось меньше двух пар"));
            return false;
        }
        return true;
    }

    // The items go in the order of their fractions, which number them in the right order.
    bool readOrdering(const XmlElement& element, BankQuestion& question) {
        question.kind = QuestionKind::Order;
        QList<const XmlElement*> answers = element.all(u"answer");
        // A stable sort keeps answers with equal fractions in document order. The written
        // fractions 1, 2, 3 read back in that order.
        std::stable_sort(
            answers.begin(), answers.end(),
            [](const XmlElement* a, const XmlElement* b) { return fraction(*a) < fraction(*b); });
        for (const XmlElement* answer : answers) {
            if (const std::optional<QString> text = answerText(element, *answer)) {
                question.answers.append(*text);
            }
        }
        // Kept whatever number of items survived.
        return true;
    }

    // The files of the question text and the old "<image>" form of its picture: the first
    // picture becomes the question's picture, the first other file its attached file.
    void readFiles(const XmlElement& element, BankQuestion& question) {
        if (const XmlElement* holder = element.child(u"questiontext")) {
            for (const XmlElement* file : holder->all(u"file")) {
                takeFile(*file, file->attribute(u"name"), question);
            }
        }
        readOldImage(element, question);
    }

    // "<image>" names the picture and "<image_base64>" holds it; a name alone points into a
    // course of the platform, out of reach.
    void readOldImage(const XmlElement& element, BankQuestion& question) {
        const XmlElement* image = element.child(u"image");
        const XmlElement* content = element.child(u"image_base64");
        const QString name = image != nullptr ? image->text.trimmed() : QString();
        // A name whose content element is missing or blank is reported. Neither element present is
        // silent.
        if (content == nullptr || content->text.trimmed().isEmpty()) {
            if (!name.isEmpty()) {
                note(*image,
                     QStringLiteral("рисунок «%1» не перенесён: файл не несёт его содержимого")
                         .arg(name));
            }
            return;
        }
        if (name.isEmpty()) {
            note(*content, QStringLiteral("рисунок без имени (нет <image>) не перенесён"));
            return;
        }
        takeFile(*content, name, question);
    }

    // A picture by its extension, as the testing window tells them, else an attached file.
    void takeFile(const XmlElement& file, const QString& written, BankQuestion& question) {
        // Only what FileNamePart keeps of the written name is stored. A differing result is
        // reported, and an empty one refuses the document.
        const QString name = FileNamePart(written);
        if (name.isEmpty()) {
            fail(file, QStringLiteral("у вложенного файла нет имени"));
        }
        const bool picture = ExtensionIsPictureFormat(name);
        // The first picture and the first other file are kept; any later file of the same kind is
        // reported and dropped without being decoded.
        QString& takenName = picture ? question.pictureName : question.attachedFileName;
        if (!takenName.isEmpty()) {
            note(file, QStringLiteral("второй вложенный файл «%1» не перенесён: у вопроса %2")
                           .arg(written, picture ? QStringLiteral("один рисунок")
                                                 : QStringLiteral("один прикреплённый файл")));
            return;
        }
        if (name != written) {
            note(file, QStringLiteral("у %1 «%2» взято только имя файла, «%3»")
                           .arg(picture ? QStringLiteral("рисунка")
                                        : QStringLiteral("прикреплённого файла"),
                                written, name));
        }
        // "<image_base64>" says its encoding by its name.
        const bool base64 = file.name != u"file" || file.attribute(u"encoding") == u"base64";
        const auto decoded = QByteArray::fromBase64Encoding(file.text.toLatin1());
        if (!base64 || !decoded) {
            fail(file, QStringLiteral("вложенный файл не в base64"));
        }
        takenName = name;
        (picture ? question.pictureBytes : question.attachedFileBytes) = *decoded;
    }

    QuestionBank bank_;
    ExchangeReport report_;
    bool categorySeen_ = false;
};

// Wraps text in a <text> child, the shape that ownText and childText expect when reading back.
void writeText(QXmlStreamWriter& writer, const QString& holder, const QString& text) {
    writer.writeStartElement(holder);
    writer.writeTextElement(QStringLiteral("text"), text);
    writer.writeEndElement();
}

void writeAnswer(QXmlStreamWriter& writer, double fraction, const QString& text) {
    writer.writeStartElement(QStringLiteral("answer"));
    // plain_text format means the reader takes the answer literally, with no HTML stripping.
    writer.writeAttribute(QStringLiteral("fraction"), FractionText(fraction));
    writer.writeAttribute(QStringLiteral("format"), QStringLiteral("plain_text"));
    writer.writeTextElement(QStringLiteral("text"), text);
    writer.writeEndElement();
}

// Single and Multiple share "multichoice" and are told apart by the <single> element that
// writeAnswers writes. Fact and Range both fall through to "truefalse".
QString typeName(QuestionKind kind) {
    switch (kind) {
        case QuestionKind::Single:
        case QuestionKind::Multiple:
            return QStringLiteral("multichoice");
        case QuestionKind::Input:
            return QStringLiteral("shortanswer");
        case QuestionKind::Belong:
            return QStringLiteral("numerical");
        case QuestionKind::Order:
            return QStringLiteral("ordering");
        case QuestionKind::Match:
            return QStringLiteral("matching");
        case QuestionKind::Fact:
        case QuestionKind::Range:
            break;
    }
    return QStringLiteral("truefalse");
}

void writeQuestionText(QXmlStreamWriter& writer, const BankQuestion& question) {
    writer.writeStartElement(QStringLiteral("questiontext"));
    writer.writeAttribute(QStringLiteral("format"), QStringLiteral("html"));
    // The question text is converted to HTML and written as character data. The writer escapes
    // that markup, and reading unescapes it before PlainTextFromHtml runs.
    QString html = HtmlFromPlainText(question.text);
    if (!question.pictureName.isEmpty()) {
        // The picture name is HTML-escaped inside the src attribute before the whole HTML string
        // is escaped again as XML text.
        html += QStringLiteral("<br><img src=\"") + QLatin1String(kPluginFilePrefix) +
                QString(question.pictureName).toHtmlEscaped() + QStringLiteral("\">");
    }
    writer.writeTextElement(QStringLiteral("text"), html);
    if (!question.pictureName.isEmpty()) {
        writer.writeStartElement(QStringLiteral("file"));
        writer.writeAttribute(QStringLiteral("name"), question.pictureName);
        // Path "/" together with the plugin-file prefix in the src lets the HTML reference find
        // the embedded file.
        writer.writeAttribute(QStringLiteral("path"), QStringLiteral("/"));
        writer.writeAttribute(QStringLiteral("encoding"), QStringLiteral("base64"));
        writer.writeCharacters(QString::fromLatin1(question.pictureBytes.toBase64()));
        writer.writeEndElement();
    }
    writer.writeEndElement();
}

void writeAnswers(QXmlStreamWriter& writer, const BankQuestion& question) {
    switch (question.kind) {
        case QuestionKind::Single:
        case QuestionKind::Multiple: {
            const bool single = question.kind == QuestionKind::Single;
            writer.writeTextElement(QStringLiteral("single"),
                                    single ? QStringLiteral("true") : QStringLiteral("false"));
            writer.writeTextElement(QStringLiteral("shuffleanswers"), QStringLiteral("1"));
            // Right answers share the full mark: 2 right out of 4 gives each 50. Under Multiple
            // every wrong answer takes -100, so choosing any wrong one cancels the mark; under
            // Single a wrong answer is 0. The division runs only for right answers, so rightCount
            // is at least 1 there.
            const auto rightCount =
                std::count(question.right.cbegin(), question.right.cend(), true);
            for (qsizetype n = 0; n < question.answers.size(); ++n) {
                const double wrong = single ? 0 : -kFullFraction;
                writeAnswer(writer, question.right[n] ? kFullFraction / double(rightCount) : wrong,
                            question.answers[n]);
            }
            break;
        }
        case QuestionKind::Input:
            writer.writeTextElement(QStringLiteral("usecase"), question.caseSensitive
                                                                   ? QStringLiteral("1")
                                                                   : QStringLiteral("0"));
            for (const QString& answer : question.answers) {
                writeAnswer(writer, kFullFraction, answer);
            }
            break;
        case QuestionKind::Belong:
            for (const NumberInterval& interval : question.intervals) {
                writer.writeStartElement(QStringLiteral("answer"));
                writer.writeAttribute(QStringLiteral("fraction"), FractionText(kFullFraction));
                writer.writeTextElement(QStringLiteral("text"),
                                        ExchangeNumber((interval.low + interval.high) / 2));
                writer.writeTextElement(QStringLiteral("tolerance"),
                                        ExchangeNumber((interval.high - interval.low) / 2));
                writer.writeEndElement();
            }
            break;
        case QuestionKind::Order:
            for (qsizetype n = 0; n < question.answers.size(); ++n) {
                // Fractions 1, 2, 3 number the items in order, which readOrdering restores by
                // sorting on them.
                writeAnswer(writer, double(n + 1), question.answers[n]);
            }
            break;
        case QuestionKind::Match:
            writer.writeTextElement(QStringLiteral("shuffleanswers"), QStringLiteral("1"));
            for (qsizetype n = 0; n < question.answers.size(); ++n) {
                writer.writeStartElement(QStringLiteral("subquestion"));
                writer.writeAttribute(QStringLiteral("format"), QStringLiteral("plain_text"));
                writer.writeTextElement(QStringLiteral("text"), question.answers[n]);
                writer.writeStartElement(QStringLiteral("answer"));
                // answers holds the left sides and matches the right sides at the same index, so
                // the two lists must be of equal length.
                writer.writeTextElement(QStringLiteral("text"), question.matches[n]);
                writer.writeEndElement();
                writer.writeEndElement();
            }
            break;
        case QuestionKind::Fact:
            // Written as the literal words "true" then "false", the text and order by which
            // readTrueFalse recognises them.
            writeAnswer(writer, question.factTrue ? kFullFraction : 0, QStringLiteral("true"));
            writeAnswer(writer, question.factTrue ? 0 : kFullFraction, QStringLiteral("false"));
            break;
        case QuestionKind::Range:
            break;
    }
}

}  // namespace

FormatReach MoodleXmlReach() {
    FormatReach reach;
    reach.multiple = reach.input = reach.caseSensitive = reach.belong = reach.order = reach.match =
        reach.fact = reach.pictures = true;
    return reach;
}

BankRead ReadMoodleXml(const QByteArray& content) { return QuizReader().read(content); }

QByteArray WriteMoodleXml(const QuestionBank& bank) {
    QByteArray content;
    QXmlStreamWriter writer(&content);
    writer.setAutoFormatting(true);
    writer.writeStartDocument();
    writer.writeStartElement(QStringLiteral("quiz"));
    if (!bank.group.isEmpty()) {
        writer.writeStartElement(QStringLiteral("question"));
        writer.writeAttribute(QStringLiteral("type"), QStringLiteral("category"));
        // The group is written under the course's top category as the file's first question, so
        // the questions that follow fall into it when imported.
        writeText(writer, QStringLiteral("category"), QStringLiteral("$course$/top/") + bank.group);
        writer.writeEndElement();
    }
    for (qsizetype index = 0; index < bank.questions.size(); ++index) {
        const BankQuestion& question = bank.questions[index];
        writer.writeStartElement(QStringLiteral("question"));
        writer.writeAttribute(QStringLiteral("type"), typeName(question.kind));
        // Each question is named by its 1-based position in the bank, since a bank question
        // carries no name of its own.
        writeText(writer, QStringLiteral("name"), QStringLiteral("Вопрос %1").arg(index + 1));
        writeQuestionText(writer, question);
        writeAnswers(writer, question);
        writer.writeEndElement();
    }
    writer.writeEndElement();
    writer.writeEndDocument();
    return content;
}

}  // namespace quilmar
