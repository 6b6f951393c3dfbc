/*
 * Turns the bytes of one result log into a ResultLog, or into a LogRefusal that says why the log
 * was refused. LogParser splits the bytes into line views once. It then reads the heading, the
 * figures, the answer entries and the footer in that order, each step moving the shared cursor at_
 * and leaving the first failure's message in refusal_. figuresAgree finally checks the heading's
 * counts against the answers read. A LogTextPool that callers may share across logs interns texts
 * and whole parsed entries, so logs repeating the same questions share their bytes.
 */
#include "analysis/ResultLog.h"

#include "base/Cp1251.h"
#include "base/Lines.h"
#include "settings/AppSettings.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>
#include <utility>
#include <vector>

namespace quilmar {
namespace {

// The rule of 27 tildes between the parts of a report; a line must equal it exactly, not merely
// begin with it.
const QByteArray& tildeRule() {
    static const QByteArray rule(27, '~');
    return rule;
}

// The fixed texts of the report, in their byte form.
struct LogWords {
    // Each prefix runs up to where its value starts; the test name's prefix ends with the opening
    // quote, and readHeading requires the closing one.
    QByteArray testName = Cp1251(u"Отчет по тесту: \"");
    QByteArray userName = Cp1251(u"Имя тестируемого: ");
    QByteArray rightCount = Cp1251(u"Верных ответов: ");
    QByteArray wrongCount = Cp1251(u"Неверных ответов: ");
    QByteArray percent = Cp1251(u"Процент верных: ");
    QByteArray elapsed = Cp1251(u"Затраченное время: ");
    QByteArray interruptions = Cp1251(u"Тестирование прерывалось: ");
    QByteArray interruptionsUnit = Cp1251(u" раз(а)");
    QByteArray preparedBy = Cp1251(u"Отчет подготовлен программой Quilmar v");
    QByteArray attempt = Cp1251(u"Попытка №");
    QByteArray rightOutcome = Cp1251(u"\t+ Верно: ");
    QByteArray wrongOutcome = Cp1251(u"\t- Неверно: ");
    std::array<QByteArray, 3> attachments = {Cp1251(u"\t* Прикрепленное изображение: "),
                                             Cp1251(u"\t* Прикрепленный текст: "),
                                             Cp1251(u"\t* Прикрепленный файл: ")};
    // Longer captions first, so "Верный ответ, любой из" is not taken for "Верный ответ".
    std::array<QByteArray, 9> keyCaptions = {Cp1251(u"Верный ответ, любой из"),
                                             Cp1251(u"Верный диапазон, любой из"),
                                             Cp1251(u"Верный интервал, любой из"),
                                             Cp1251(u"Верный ответ"),
                                             Cp1251(u"Верные ответы"),
                                             Cp1251(u"Верный диапазон"),
                                             Cp1251(u"Верный интервал"),
                                             Cp1251(u"Верная последовательность"),
                                             Cp1251(u"Верное сопоставление")};
    // The lines that open the key: a tab, "+ ", the caption and ": ".
    std::array<QByteArray, 9> keyLines = keyLinesOf(keyCaptions);

    // Keeps the captions' order, so keyLines[i] opens the key captioned keyCaptions[i], which
    // readKey relies on.
    static std::array<QByteArray, 9> keyLinesOf(const std::array<QByteArray, 9>& captions) {
        std::array<QByteArray, 9> lines;
        std::ranges::transform(captions, lines.begin(),
                               [](const QByteArray& caption) { return "\t+ " + caption + ": "; });
        return lines;
    }
};

// Built once on first use and shared by every parse.
const LogWords& words() {
    static const LogWords kWords;
    return kWords;
}

// Only plain decimal digits, with no sign or spaces; the digit limit keeps the value within int
// (six digits give at most 999999). Empty or longer text gives none.
std::optional<int> boundedNumber(QByteArrayView digits, int maxDigits) {
    if (digits.isEmpty() || digits.size() > maxDigits) {
        return std::nullopt;
    }
    int value = 0;
    for (const char digit : digits) {
        if (digit < '0' || digit > '9') {
            return std::nullopt;
        }
        value = value * 10 + (digit - '0');
    }
    return value;
}

std::optional<int> countNumber(QByteArrayView digits) { return boundedNumber(digits, 6); }

// "hh:nn:ss" as seconds; the hours may run past 99 on a very long run.
std::optional<int> clockSeconds(QByteArrayView clock) {
    const qsizetype firstColon = clock.indexOf(':');
    // At least two hour digits, then exactly ":mm:ss": "123:04:05" has its colon at 3, size 9 = 3
    // + 6 and a colon at 6, giving (123 * 60 + 4) * 60 + 5 = 443045 seconds.
    if (firstColon < 2 || clock.size() != firstColon + 6 || clock[firstColon + 3] != ':') {
        return std::nullopt;
    }
    const auto hours = boundedNumber(clock.first(firstColon), 5);
    const auto minutes = boundedNumber(clock.sliced(firstColon + 1, 2), 2);
    const auto seconds = boundedNumber(clock.sliced(firstColon + 4, 2), 2);
    if (!hours || !minutes || !seconds || *minutes > 59 || *seconds > 59) {
        return std::nullopt;
    }
    return (*hours * 60 + *minutes) * 60 + *seconds;
}

class LogParser {
public:
    // lines_ holds views, not copies, so the given bytes must stay alive while parsing; only
    // pool_.text copies anything.
    LogParser(QByteArrayView bytes, LogTextPool& pool) : pool_(pool) {
        // Room for lines shorter than most, so that the list is seldom moved as it grows.
        constexpr qsizetype kShortLineBytes = 16;
        lines_.reserve(bytes.size() / kShortLineBytes);
        ForEachLine(bytes, [this](QByteArrayView line) { lines_.push_back(line); });
    }

    // The steps short-circuit, each starting where the last left at_; figuresAgree comes last
    // because it needs every answer read.
    std::variant<ResultLog, LogRefusal> parse() {
        if (lines_.empty()) {
            return LogRefusal{QStringLiteral("пустой файл")};
        }
        if (!readHeading() || !readFigures() || !readAnswers() || !readFooter() ||
            !figuresAgree()) {
            return LogRefusal{refusal_};
        }
        return std::move(log_);
    }

private:
    // Names the 1-based line under the cursor, or says the file ends when the cursor is past the
    // last line; it always returns false so callers can return it directly.
    bool fail(const QString& what) {
        refusal_ = at_ < lineCount() ? QStringLiteral("строка %1: %2").arg(at_ + 1).arg(what)
                                     : QStringLiteral("файл обрывается: %1").arg(what);
        return false;
    }

    std::optional<QByteArrayView> current() const {
        return at_ < lineCount() ? std::optional(lines_[at_]) : std::nullopt;
    }

    bool currentStartsWith(const QByteArray& prefix) const {
        return at_ < lineCount() && lines_[at_].startsWith(prefix);
    }

    // The text after prefix on the current line, which is then passed.
    std::optional<QByteArrayView> take(const QByteArray& prefix) {
        if (!currentStartsWith(prefix)) {
            return std::nullopt;
        }
        return lines_[at_++].sliced(prefix.size());
    }

    bool takeRule() {
        // Past the last line current() is empty, which compares unequal to the rule and so fails.
        if (current() != tildeRule()) {
            return fail(QStringLiteral("ожидалась черта из тильд"));
        }
        ++at_;
        return true;
    }

    // The name must end with its closing quote, which is chopped off. A missing user line is no
    // error: the placeholder name is used and the cursor stays put.
    bool readHeading() {
        const auto name = take(words().testName);
        if (!name || !name->endsWith('"')) {
            return fail(QStringLiteral("это не отчет о тестировании"));
        }
        log_.testName = pool_.text(name->chopped(1));
        const auto user = take(words().userName);
        log_.userName = user ? user->toByteArray() : noUserName();
        return takeRule();
    }

    std::optional<int> takeCount(const QByteArray& caption) {
        const auto text = take(caption);
        return text ? countNumber(*text) : std::nullopt;
    }

    // Each figure is read only after the one before it, in the order right, wrong, percent, time,
    // so the first missing or malformed one empties everything after it and a single message
    // covers them all.
    bool readFigures() {
        const auto right = takeCount(words().rightCount);
        const auto wrong = right ? takeCount(words().wrongCount) : std::nullopt;
        const auto percent = wrong ? takeCount(words().percent) : std::nullopt;
        const auto clock = percent ? take(words().elapsed) : std::nullopt;
        const auto seconds = clock ? clockSeconds(*clock) : std::nullopt;
        if (!seconds) {
            return fail(QStringLiteral("ожидались числа результата"));
        }
        log_.rightCount = *right;
        log_.wrongCount = *wrong;
        log_.percent = *percent;
        log_.elapsedSeconds = *seconds;
        // An optional mark line is any line other than the rule, an empty line or the
        // interruptions line. Only the text after its last space is kept; a line without a space
        // is kept whole, since lastIndexOf gives -1.
        const auto markLine = current();
        if (markLine && *markLine != tildeRule() && !markLine->isEmpty() &&
            !markLine->startsWith(words().interruptions)) {
            log_.markText = pool_.text(markLine->sliced(markLine->lastIndexOf(' ') + 1));
            ++at_;
        }
        return readInterruptions() && takeRule();
    }

    // A resumed run says after its figures how often it was interrupted.
    bool readInterruptions() {
        const auto line = take(words().interruptions);
        if (!line) {
            return true;
        }
        // The count must be followed by the unit: "Тестирование прерывалось: 2 раз(а)" gives 2.
        const auto count = line->endsWith(words().interruptionsUnit)
                               ? countNumber(line->chopped(words().interruptionsUnit.size()))
                               : std::nullopt;
        if (!count) {
            return fail(QStringLiteral("ожидалось число прерываний"));
        }
        log_.interruptions = *count;
        return true;
    }

    // Entries follow one another, each after an empty line, until the closing rule.
    bool readAnswers() {
        // Each entry follows an empty line, and one more comes before the closing rule.
        const qsizetype emptyLines = std::count_if(
            lines_.begin() + at_, lines_.end(), [](QByteArrayView line) { return line.isEmpty(); });
        // Estimates the entries from the empty lines left, less the one before the closing rule,
        // clamped to zero and the cap.
        log_.answers.reserve(std::clamp<qsizetype>(emptyLines - 1, 0, kMaxLoggedAnswers));
        // Stops on an empty line followed by the rule or by the end, leaving that line for
        // readFooter. The cap is checked before each entry, so one entry too many refuses the log.
        while (current() == QByteArrayView() && at_ + 1 < lineCount() &&
               lines_[at_ + 1] != tildeRule()) {
            if (log_.answers.size() == kMaxLoggedAnswers) {
                return fail(QStringLiteral("больше %1 ответов").arg(kMaxLoggedAnswers));
            }
            ++at_;
            if (!readEntry()) {
                return false;
            }
        }
        return true;
    }

    // An entry is read once per pool: the same bytes read the same, so an entry seen before
    // is taken as it was.
    bool readEntry() {
        // The entry's bytes, from its heading to the next empty line, are its key in the pool.
        const qsizetype end = entryEnd();
        const QByteArrayView bytes = linesBetween(at_, end);
        if (auto known = pool_.entry(bytes)) {
            // The pool's shared entry is taken as is, and the cursor jumps past the entry's lines.
            log_.answers.append(std::move(known));
            at_ = end;
            return true;
        }
        if (!readAnswer()) {
            return false;
        }
        // Only an entry read exactly to its end is remembered; otherwise the loop meets a
        // non-empty line and readFooter refuses the log.
        if (at_ == end) {
            pool_.rememberEntry(bytes, log_.answers.last());
        }
        return true;
    }

    // The line after the current entry: the next empty line, or the end.
    qsizetype entryEnd() const {
        qsizetype end = at_;
        while (end < lineCount() && !lines_[end].isEmpty()) {
            ++end;
        }
        return end;
    }

    // The bytes of lines [from, to), with the line ends between them.
    QByteArrayView linesBetween(qsizetype from, qsizetype to) const {
        if (from == to) {
            return {};
        }
        // Spans from the first line's start to the last line's end; this takes in the line ends
        // only because the lines are consecutive views of one buffer.
        const char* first = lines_[from].data();
        const char* last = lines_[to - 1].data() + lines_[to - 1].size();
        return QByteArrayView(first, last - first);
    }

    // After the answers come an empty line, the rule and the "prepared by" line with whatever
    // follows on it, and nothing else; squeeze drops the room reserved beyond the entries read.
    bool readFooter() {
        if (current() != QByteArrayView()) {
            return fail(QStringLiteral("ожидалась пустая строка"));
        }
        ++at_;
        if (!takeRule()) {
            return false;
        }
        if (!take(words().preparedBy)) {
            return fail(QStringLiteral("ожидалась строка «Отчет подготовлен»"));
        }
        if (at_ != lineCount()) {
            return fail(QStringLiteral("лишний текст после отчета"));
        }
        log_.answers.squeeze();
        return true;
    }

    // The heading's figures are what the program counted from these very answers: a log that
    // was edited by hand, or mixes two runs, would give wrong figures and is refused.
    bool figuresAgree() {
        // Only first attempts count toward the heading's figures.
        const qsizetype firstRight = std::ranges::count_if(
            log_.answers, [](const auto& answer) { return answer->attempt == 1 && answer->right; });
        const qsizetype asked = std::ranges::count_if(
            log_.answers, [](const auto& answer) { return answer->attempt == 1; });
        const int total = log_.rightCount + log_.wrongCount;
        // The printed percent must lie within half a point of the exact one: 7 right of 9 is
        // 77.78, so 78 passes and 77 is refused. With no right or wrong answers the exact value is
        // -1, so such a log is always refused.
        const double exactPercent = total > 0 ? 100.0 * log_.rightCount / total : -1;
        if (firstRight != log_.rightCount || asked > total ||
            std::abs(exactPercent - log_.percent) > 0.5) {
            refusal_ = QStringLiteral("числа результата не сходятся с ответами");
            return false;
        }
        return true;
    }

    bool readAnswer() {
        LoggedAnswer answer;
        if (!readEntryHeading(answer)) {
            return false;
        }
        // Each kind is looked for once in the fixed order image, text, file; sliced(1) drops the
        // leading tab.
        for (const QByteArray& attachment : words().attachments) {
            if (currentStartsWith(attachment)) {
                answer.attachments.append(pool_.text(lines_[at_++].sliced(1)));
            }
        }
        if (const auto shown = take(words().rightOutcome)) {
            answer.right = true;
            answer.given = continuedText(*shown, StopAtKey::No);
        } else if (const auto given = take(words().wrongOutcome)) {
            // A wrong answer's items stop where the key opens, and a key must then follow.
            answer.given = continuedText(*given, StopAtKey::Yes);
            if (!readKey(answer)) {
                return false;
            }
        } else {
            return fail(QStringLiteral("ожидалась строка «Верно» или «Неверно»"));
        }
        // Held as shared and const, so the pool and any number of logs can hold the same entry.
        log_.answers.append(std::make_shared<const LoggedAnswer>(std::move(answer)));
        return true;
    }

    // "N." and a tab, then "Попытка №k. " from the second attempt on, then the question.
    bool readEntryHeading(LoggedAnswer& answer) {
        const auto line = current();
        // "12.\tПопытка №2. Сколько…" gives number 12, attempt 2 and the question "Сколько…"; dot
        // > 0 refuses an empty number.
        const qsizetype dot = line ? line->indexOf(".\t") : -1;
        const auto number = dot > 0 ? boundedNumber(line->first(dot), 6) : std::nullopt;
        if (!number) {
            return fail(QStringLiteral("ожидался номер вопроса"));
        }
        answer.number = *number;
        QByteArrayView question = line->sliced(dot + 2);
        if (question.startsWith(words().attempt)) {
            const QByteArrayView rest = question.sliced(words().attempt.size());
            const qsizetype end = rest.indexOf(". ");
            const auto attempt = end > 0 ? boundedNumber(rest.first(end), 6) : std::nullopt;
            // A written attempt number must be 2 or more; the first attempt is never written out.
            if (!attempt || *attempt < 2) {
                return fail(QStringLiteral("неверный номер попытки"));
            }
            answer.attempt = *attempt;
            question = rest.sliced(end + 2);
        }
        answer.question = pool_.text(question);
        ++at_;
        return true;
    }

    bool readKey(LoggedAnswer& answer) {
        for (std::size_t i = 0; i < words().keyLines.size(); ++i) {
            if (const auto key = take(words().keyLines[i])) {
                // The caption stored is the one matched, so the wording of the key stays with the
                // answer.
                answer.rightCaption = words().keyCaptions[i];
                answer.rightAnswer = continuedText(*key, StopAtKey::No);
                return true;
            }
        }
        return fail(QStringLiteral("ожидался верный ответ"));
    }

    bool currentOpensKey() const {
        return std::ranges::any_of(
            words().keyLines, [this](const QByteArray& line) { return currentStartsWith(line); });
    }

    enum class StopAtKey { No, Yes };

    // The list items of an outcome stand on lines of their own, each after a tab. The items of
    // a wrong answer end where the key opens.
    QByteArray continuedText(QByteArrayView first, StopAtKey stop) {
        if (!continues(stop)) {
            return pool_.text(first);
        }
        QByteArray text = first.toByteArray();
        while (continues(stop)) {
            text += '\n';
            text += lines_[at_++].sliced(1);
        }
        return pool_.text(text);
    }

    bool continues(StopAtKey stop) const {
        return currentStartsWith("\t") && !(stop == StopAtKey::Yes && currentOpensKey());
    }

    // The placeholder is encoded once and reused for every log without a user line.
    static const QByteArray& noUserName() {
        static const QByteArray kName = Cp1251(kNoUserName);
        return kName;
    }

    LogTextPool& pool_;
    qsizetype lineCount() const { return static_cast<qsizetype>(lines_.size()); }

    // A plain vector: a log has a hundred lines or so, and each costs one append.
    std::vector<QByteArrayView> lines_;
    qsizetype at_ = 0;
    ResultLog log_;
    QString refusal_;
};

}  // namespace

// Gives null for bytes not seen, which readEntry takes as a new entry.
std::shared_ptr<const LoggedAnswer> LogTextPool::entry(QByteArrayView bytes) const {
    const auto known = entries_.constFind(bytes);
    return known != entries_.cend() ? known->answer : nullptr;
}

void LogTextPool::rememberEntry(QByteArrayView bytes, std::shared_ptr<const LoggedAnswer> answer) {
    // The key views the entry's own copy of the bytes, not the log being parsed, whose bytes need
    // not outlive parsing.
    KnownEntry known{bytes.toByteArray(), std::move(answer)};
    const QByteArrayView key(known.bytes);
    entries_.insert(key, std::move(known));
}

// A text seen before comes back as the stored QByteArray, which shares its data with every earlier
// use.
QByteArray LogTextPool::text(QByteArrayView bytes) {
    if (const auto known = texts_.constFind(bytes); known != texts_.cend()) {
        return *known;
    }
    const QByteArray copy = bytes.toByteArray();
    texts_.insert(QByteArrayView(copy), copy);
    return copy;
}

std::variant<ResultLog, LogRefusal> ParseResultLog(QByteArrayView bytes, LogTextPool* pool) {
    LogTextPool ownPool;
    // Without a pool, one local to this call is used, so nothing is shared with other calls.
    return LogParser(bytes, pool != nullptr ? *pool : ownPool).parse();
}

QDateTime LogFileStamp(const QString& fileName) {
    // "yyyy-mm-dd_hh-nn-ss_": digits everywhere but at the separators.
    constexpr QStringView kShape = u"0000-00-00_00-00-00_";
    // Only the first 20 characters are looked at; whatever follows the stamp is ignored.
    if (fileName.size() < kShape.size()) {
        return {};
    }
    for (qsizetype i = 0; i < kShape.size(); ++i) {
        const bool digitWanted = kShape[i] == u'0';
        const bool digit = fileName[i] >= u'0' && fileName[i] <= u'9';
        if (digitWanted ? !digit : fileName[i] != kShape[i]) {
            return {};
        }
    }
    const auto field = [&](int from, int length) {
        int value = 0;
        for (int i = from; i < from + length; ++i) {
            // The shape check above ensures each of these characters is a digit.
            value = value * 10 + (fileName[i].unicode() - u'0');
        }
        return value;
    };
    const QDate date(field(0, 4), field(5, 2), field(8, 2));
    const QTime time(field(11, 2), field(14, 2), field(17, 2));
    // The workstation's wall-clock time, kept as written: this machine's time zone says
    // nothing of where a gathered log was written (and working it in costs a zone lookup).
    return date.isValid() && time.isValid() ? QDateTime(date, time, Qt::UTC) : QDateTime();
}

// The leading empty line left by continuedText is dropped: "\nA\nB" shows as "A; B", and a
// one-line answer is unchanged.
QByteArray AnswerForDisplay(const QByteArray& answer) {
    QByteArrayList lines = answer.split('\n');
    if (lines.size() > 1 && lines.first().isEmpty()) {
        lines.removeFirst();
    }
    return lines.join("; ");
}

}  // namespace quilmar
