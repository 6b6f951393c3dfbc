/*
 * Turns a test slot into the text lines of a test file and writes them. canonicalLines emits the
 * bracketed title, an empty line, the header lines, then each question's block, and can note the
 * line count at the end of each question. WriteSlotAsTest uses those counts to turn
 * WriteTextTestLines' line-based progress into question counts. Values written on a line of their
 * own go through oneLine, so a line break inside them cannot split them into two lines.
 */
#include "authoring/SlotWriter.h"

#include "authoring/EditorFiles.h"
#include "base/ProgramInfo.h"
#include "content/Markup.h"

#include <algorithm>
#include <vector>

namespace quilmar {
namespace {

constexpr qint32 kSecondsPerMinute = 60;
constexpr qint32 kSecondsPerHour = 60 * kSecondsPerMinute;
constexpr char kLineBreakMark[] = "\\n";

// Pads to at least two digits, such as 5 giving "05"; a value of 100 or more keeps all its digits.
QByteArray twoDigits(qint32 value) { return QByteArray::number(value).rightJustified(2, '0'); }

// A value written on a line of its own must not carry a line break: the file would read it
// back as two lines, the second perhaps a question of its own. A break becomes the markup's
// "\n"; the value is otherwise kept as it is.
QByteArray oneLine(const QByteArray& value) {
    if (!value.contains('\r') && !value.contains('\n')) {
        return value;
    }
    // CR LF is replaced first so the pair becomes one mark and not two; "a\r\nb" becomes a,
    // backslash, n, b.
    QByteArray line = value;
    line.replace("\r\n", kLineBreakMark)
        .replace("\r", kLineBreakMark)
        .replace("\n", kLineBreakMark);
    return line;
}

// An empty value writes no line at all; otherwise the key is put directly in front of the value.
void appendIfSet(QByteArrayList& lines, const char* key, const QByteArray& value) {
    if (!value.isEmpty()) {
        lines.append(key + oneLine(value));
    }
}

// Zero counts as unset, so it writes no line.
void appendIfSet(QByteArrayList& lines, const char* key, qint32 value) {
    if (value != 0) {
        lines.append(key + QByteArray::number(value));
    }
}

void appendHeader(QByteArrayList& lines, const TestHeader& header) {
    lines.append(QByteArray("Version=") + kProgramVersion);
    appendIfSet(lines, "Group=", header.Group);
    if (header.TimeLimit != 0) {
        lines.append("Time=" + FormatTimeLimit(header.TimeLimit));
    }
    appendIfSet(lines, "Enlarge=", header.Enlarge);
    appendIfSet(lines, "Select=", header.Select);
    // The description's breaks are collapsed into the same mark, and nothing is written when the
    // result is empty.
    appendIfSet(lines, "Description=", CollapseLineBreaks(header.Description, kLineBreakMark));
}

void appendQuestion(QByteArrayList& lines, const QuestionRow& row) {
    // The empty line sets each question apart from what comes before it.
    lines.append(QByteArray());
    lines.append(oneLine(row.QuestionLine));
    appendIfSet(lines, kPictureTag, row.Picture);
    appendIfSet(lines, kParamsTag, row.Params);
    appendIfSet(lines, kNotesTag, row.Notes);
    for (const QByteArray& answer : row.Answers) {
        // An empty key makes the line the answer itself; empty answers are skipped, which is why
        // WrittenAnswers moves the remaining ones to the front.
        appendIfSet(lines, "", answer);
    }
}

// questionEnds (when given) receives the number of lines after each question.
QByteArrayList canonicalLines(const TestSlot& slot, const QByteArray& title,
                              std::vector<qsizetype>* questionEnds) {
    QByteArrayList lines;
    lines.append('[' + oneLine(title) + ']');
    lines.append(QByteArray());
    appendHeader(lines, slot.Header);
    for (const QuestionRow& row : slot.Questions) {
        appendQuestion(lines, row);
        if (questionEnds != nullptr) {
            questionEnds->push_back(lines.size());
        }
    }
    return lines;
}

}  // namespace

QByteArray FormatTimeLimit(qint32 seconds) {
    // 3725 seconds gives 3725/3600 = 1 hour, (3725%3600)/60 = 2 minutes and 3725%60 = 5 seconds,
    // so the result is "01:02:05"; 7200 gives "02:00".
    QByteArray text = twoDigits(seconds / kSecondsPerHour) + ':' +
                      twoDigits(seconds % kSecondsPerHour / kSecondsPerMinute);
    if (seconds % kSecondsPerMinute != 0) {
        text += ':' + twoDigits(seconds % kSecondsPerMinute);
    }
    return text;
}

std::array<QByteArray, kMaxAnswers> WrittenAnswers(
    const std::array<QByteArray, kMaxAnswers>& answers) {
    std::array<QByteArray, kMaxAnswers> written;
    // {"a","","b"} becomes {"a","b",""}: order is kept, and the slots left over stay empty.
    std::copy_if(answers.cbegin(), answers.cend(), written.begin(),
                 [](const QByteArray& answer) { return !answer.isEmpty(); });
    return written;
}

QByteArrayList CanonicalTestLines(const TestSlot& slot, const QByteArray& title) {
    return canonicalLines(slot, title, nullptr);
}

bool WriteSlotAsTest(const TestSlot& slot, const QByteArray& title, const QString& path,
                     const std::function<void(int questionsWritten)>& progress,
                     QString* errorText) {
    std::vector<qsizetype> questionEnds;
    questionEnds.reserve(static_cast<std::size_t>(slot.Questions.size()));
    const QByteArrayList lines = canonicalLines(slot, title, &questionEnds);
    // Without progress this stays empty and is passed on empty.
    std::function<void(qsizetype)> lineProgress;
    if (progress) {
        lineProgress = [&progress, &questionEnds,
                        written = std::size_t{0}](qsizetype linesWritten) mutable {
            // written counts the questions already reported, so a jump past several question ends
            // reports each of them in turn.
            while (written < questionEnds.size() && linesWritten >= questionEnds[written]) {
                progress(static_cast<int>(++written));
            }
        };
    }
    return WriteTextTestLines(path, lines, lineProgress, errorText);
}

}  // namespace quilmar
