#include "exchange/MoodleXmlFormat.h"

#include "exchange/ExchangeText.h"

#include <QRegularExpression>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

#include <algorithm>

namespace quilmar {
namespace {

constexpr double kFullFraction = 100;
// Base64 takes four characters for every three bytes.
constexpr qint64 kMaxEmbeddedPictureCharacters = kMaxEmbeddedPictureBytes / 3 * 4 + 4;
constexpr char kPluginFilePrefix[] = "@@PLUGINFILE@@/";

// An element as read: its text, attributes and children, and the line it starts on.
struct XmlElement {
    QString name;
    QXmlStreamAttributes attributes;
    QString text;
    qint64 line = 0;
    QList<XmlElement> children;

    const XmlElement* child(QStringView childName) const {
        const auto found = std::find_if(
            children.cbegin(), children.cend(),
            [childName](const XmlElement& element) { return element.name == childName; });
        return found == children.cend() ? nullptr : &*found;
    }

    QList<const XmlElement*> all(QStringView childName) const {
        QList<const XmlElement*> found;
        for (const XmlElement& element : children) {
            if (element.name == childName) {
                found.append(&element);
            }
        }
        return found;
    }

    // The text of a child's "<text>" element, or of the child itself.
    QString childText(QStringView childName) const {
        const XmlElement* found = child(childName);
        if (found == nullptr) {
            return {};
        }
        const XmlElement* text = found->child(u"text");
        return (text != nullptr ? text->text : found->text).trimmed();
    }

    QString attribute(QStringView attributeName) const {
        return attributes.value(attributeName.toString()).toString();
    }

    QString where() const { return QStringLiteral("<%1> в строке %2").arg(name).arg(line); }
};

struct XmlFault {
    QString message;
};

[[noreturn]] void fail(const XmlElement& element, const QString& message) {
    throw XmlFault{element.where() + QStringLiteral(": ") + message};
}

// Builds the element tree, refusing a document type declaration and any text of a "<file>"
// longer than an embedded picture may be.
class TreeReader {
public:
    explicit TreeReader(const QByteArray& content) : reader_(content) {}

    XmlElement root() {
        while (!reader_.atEnd()) {
            const QXmlStreamReader::TokenType token = reader_.readNext();
            if (token == QXmlStreamReader::DTD) {
                throw XmlFault{QStringLiteral("строка %1: объявление типа документа (DTD) не "
                                              "принимается")
                                   .arg(reader_.lineNumber())};
            }
            if (token == QXmlStreamReader::StartElement) {
                return element();
            }
        }
        throw XmlFault{readerFault()};
    }

private:
    QString readerFault() const {
        return reader_.hasError() ? QStringLiteral("строка %1: %2")
                                        .arg(reader_.lineNumber())
                                        .arg(reader_.errorString())
                                  : QStringLiteral("нет элемента <quiz>");
    }

    XmlElement element() {
        XmlElement current{
            reader_.name().toString(), reader_.attributes(), {}, reader_.lineNumber(), {}};
        while (!reader_.atEnd()) {
            const QXmlStreamReader::TokenType token = reader_.readNext();
            if (token == QXmlStreamReader::StartElement) {
                current.children.append(element());
            } else if (token == QXmlStreamReader::Characters) {
                current.text += reader_.text();
                if (current.name == u"file" &&
                    current.text.size() > kMaxEmbeddedPictureCharacters) {
                    fail(current, QStringLiteral("вложенный файл больше %1 МБ")
                                      .arg(kMaxEmbeddedPictureBytes / (1024 * 1024)));
                }
            } else if (token == QXmlStreamReader::EntityReference) {
                throw XmlFault{QStringLiteral("строка %1: ссылка на неизвестную сущность «&%2;»")
                                   .arg(reader_.lineNumber())
                                   .arg(reader_.name())};
            } else if (token == QXmlStreamReader::EndElement) {
                return current;
            }
        }
        throw XmlFault{readerFault()};
    }

    QXmlStreamReader reader_;
};

class QuizReader {
public:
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

    void readQuestion(const XmlElement& element) {
        const QString type = element.attribute(u"type");
        if (type == u"category") {
            TakeCategory(element.childText(u"category"), element.where(), categorySeen_, bank_,
                         report_);
            return;
        }
        BankQuestion question;
        question.position = element.where();
        question.text = formattedText(element, element.child(u"questiontext"));
        noteFeedback(element);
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
            readPicture(element, question);
            bank_.questions.append(std::move(question));
        }
    }

    QString formattedText(const XmlElement& question, const XmlElement* holder) {
        if (holder == nullptr) {
            return {};
        }
        const XmlElement* textElement = holder->child(u"text");
        const QString text = textElement != nullptr ? textElement->text : holder->text;
        if (holder->attribute(u"format") != u"html") {
            return text.trimmed();
        }
        bool dropped = false;
        const QString plain = PlainTextFromHtml(text, &dropped);
        if (dropped) {
            note(question, QStringLiteral("оформление HTML в <%1> снято").arg(holder->name));
        }
        return plain;
    }

    void noteFeedback(const XmlElement& question) {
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

    static double fraction(const XmlElement& answer) {
        return answer.attribute(u"fraction").toDouble();
    }

    QString answerText(const XmlElement& question, const XmlElement& answer) {
        const QString text = formattedText(question, &answer);
        if (text.isEmpty()) {
            fail(answer, QStringLiteral("пустой ответ"));
        }
        return text;
    }

    bool readChoice(const XmlElement& element, BankQuestion& question) {
        const bool single = element.childText(u"single") != u"false";
        question.kind = single ? QuestionKind::Single : QuestionKind::Multiple;
        for (const XmlElement* answer : element.all(u"answer")) {
            const double weight = fraction(*answer);
            const bool right = single ? weight == kFullFraction : weight > 0;
            if (single && weight != 0 && weight != kFullFraction) {
                note(*answer, QStringLiteral("вес %1% не перенесён: ответ единичного выбора либо "
                                             "верен, либо нет")
                                  .arg(ExchangeNumber(weight)));
            }
            question.answers.append(answerText(element, *answer));
            question.right.append(right);
        }
        return true;
    }

    bool readTrueFalse(const XmlElement& element, BankQuestion& question) {
        question.kind = QuestionKind::Fact;
        for (const XmlElement* answer : element.all(u"answer")) {
            if (fraction(*answer) == kFullFraction) {
                question.factTrue = answer->childText(u"text") == u"true";
                return true;
            }
        }
        note(element, QStringLiteral("вопрос пропущен: нет верного ответа"));
        return false;
    }

    bool readShortAnswer(const XmlElement& element, BankQuestion& question) {
        question.kind = QuestionKind::Input;
        question.caseSensitive = element.childText(u"usecase") == u"1";
        for (const XmlElement* answer : element.all(u"answer")) {
            const QString text = answerText(element, *answer);
            if (fraction(*answer) == kFullFraction) {
                question.answers.append(text);
            } else {
                note(*answer, QStringLiteral("ответ «%1» с весом %2% не перенесён: в тесте ответ "
                                             "либо верен, либо нет")
                                  .arg(text, ExchangeNumber(fraction(*answer))));
            }
        }
        return !question.answers.isEmpty();
    }

    bool readNumerical(const XmlElement& element, BankQuestion& question) {
        question.kind = QuestionKind::Belong;
        for (const XmlElement* answer : element.all(u"answer")) {
            const QString text = answerText(element, *answer);
            const std::optional<double> value = ParseExchangeNumber(text);
            const std::optional<double> tolerance = ParseExchangeNumber(
                answer->childText(u"tolerance").isEmpty() ? QStringLiteral("0")
                                                          : answer->childText(u"tolerance"));
            if (fraction(*answer) != kFullFraction || !value || !tolerance) {
                note(*answer, QStringLiteral("числовой ответ «%1» с весом %2% не перенесён")
                                  .arg(text, ExchangeNumber(fraction(*answer))));
                continue;
            }
            question.intervals.append(
                {*value - std::abs(*tolerance), *value + std::abs(*tolerance)});
        }
        if (!element.all(u"unit").isEmpty() || element.child(u"units") != nullptr) {
            note(element, QStringLiteral("единицы измерения не перенесены"));
        }
        return !question.intervals.isEmpty();
    }

    bool readMatching(const XmlElement& element, BankQuestion& question) {
        question.kind = QuestionKind::Match;
        for (const XmlElement* pair : element.all(u"subquestion")) {
            const QString left = formattedText(element, pair);
            const XmlElement* answer = pair->child(u"answer");
            const QString right = answer != nullptr ? answer->childText(u"text") : QString();
            if (right.isEmpty()) {
                fail(*pair, QStringLiteral("пустой ответ"));
            }
            if (left.isEmpty()) {
                note(*pair, QStringLiteral("лишний вариант «%1» без пары не перенесён").arg(right));
                continue;
            }
            question.answers.append(left);
            question.matches.append(right);
        }
        if (question.answers.size() < 2) {
            fail(element, QStringLiteral("в сопоставлении нужно не меньше двух пар"));
        }
        return true;
    }

    // The items go in the order of their fractions, which number them in the right order.
    bool readOrdering(const XmlElement& element, BankQuestion& question) {
        question.kind = QuestionKind::Order;
        QList<const XmlElement*> answers = element.all(u"answer");
        std::stable_sort(
            answers.begin(), answers.end(),
            [](const XmlElement* a, const XmlElement* b) { return fraction(*a) < fraction(*b); });
        for (const XmlElement* answer : answers) {
            question.answers.append(answerText(element, *answer));
        }
        return true;
    }

    void readPicture(const XmlElement& element, BankQuestion& question) {
        const XmlElement* holder = element.child(u"questiontext");
        const QList<const XmlElement*> files =
            holder != nullptr ? holder->all(u"file") : QList<const XmlElement*>{};
        for (const XmlElement* file : files) {
            if (!question.pictureName.isEmpty()) {
                note(*file,
                     QStringLiteral("второй вложенный файл «%1» не перенесён: у вопроса один "
                                    "рисунок")
                         .arg(file->attribute(u"name")));
                continue;
            }
            const QString written = file->attribute(u"name");
            question.pictureName = FileNamePart(written);
            if (question.pictureName.isEmpty()) {
                fail(*file, QStringLiteral("у вложенного файла нет имени"));
            }
            if (question.pictureName != written) {
                note(*file, QStringLiteral("у рисунка «%1» взято только имя файла, «%2»")
                                .arg(written, question.pictureName));
            }
            const auto decoded = QByteArray::fromBase64Encoding(file->text.toLatin1());
            if (file->attribute(u"encoding") != u"base64" || !decoded) {
                fail(*file, QStringLiteral("вложенный файл не в base64"));
            }
            question.pictureBytes = *decoded;
        }
    }

    QuestionBank bank_;
    ExchangeReport report_;
    bool categorySeen_ = false;
};

void writeText(QXmlStreamWriter& writer, const QString& holder, const QString& text) {
    writer.writeStartElement(holder);
    writer.writeTextElement(QStringLiteral("text"), text);
    writer.writeEndElement();
}

void writeAnswer(QXmlStreamWriter& writer, double fraction, const QString& text) {
    writer.writeStartElement(QStringLiteral("answer"));
    writer.writeAttribute(QStringLiteral("fraction"), FractionText(fraction));
    writer.writeAttribute(QStringLiteral("format"), QStringLiteral("plain_text"));
    writer.writeTextElement(QStringLiteral("text"), text);
    writer.writeEndElement();
}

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
    QString html = HtmlFromPlainText(question.text);
    if (!question.pictureName.isEmpty()) {
        html += QStringLiteral("<br><img src=\"") + QLatin1String(kPluginFilePrefix) +
                QString(question.pictureName).toHtmlEscaped() + QStringLiteral("\">");
    }
    writer.writeTextElement(QStringLiteral("text"), html);
    if (!question.pictureName.isEmpty()) {
        writer.writeStartElement(QStringLiteral("file"));
        writer.writeAttribute(QStringLiteral("name"), question.pictureName);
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
                writer.writeTextElement(QStringLiteral("text"), question.matches[n]);
                writer.writeEndElement();
                writer.writeEndElement();
            }
            break;
        case QuestionKind::Fact:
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
        writeText(writer, QStringLiteral("category"), QStringLiteral("$course$/top/") + bank.group);
        writer.writeEndElement();
    }
    for (qsizetype index = 0; index < bank.questions.size(); ++index) {
        const BankQuestion& question = bank.questions[index];
        writer.writeStartElement(QStringLiteral("question"));
        writer.writeAttribute(QStringLiteral("type"), typeName(question.kind));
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
