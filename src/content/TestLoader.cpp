/*
 * Loads a test into a slot. A text test has each line deciphered as it is read, and a packed test
 * gets its lines from the record container. Either way, the lines after the title are then fed one
 * by one through a MarkupLineReader, which fills the header and the question table. A ProgressBar
 * wraps the optional sink and serves both phases: reading moves the bar through its first half and
 * parsing through its second. The reading phase's unit count (bytes or items) travels to parsing
 * as progressScale, so the two halves meet at the middle. ParseTestLines reruns only the parsing
 * phase on lines already in the slot, with no bar.
 */
#include "content/TestLoader.h"

#include "base/FileIo.h"
#include "base/Lines.h"
#include "base/Rounding.h"
#include "content/Markup.h"
#include "content/PackedTest.h"
#include "content/StringCipher.h"

#include <QFileInfo>

#include <algorithm>

namespace quilmar {
namespace {

// This works as pixels per percent: width_ / 3.18 maps the full width of 318 to 100 % and 159 to
// 50 %.
constexpr double kPercentPerPixel = 3.18;

// The loading bar: it never shrinks and is touched only when it grows, to keep repaints few.
class ProgressBar {
public:
    // With a sink, the bar starts at width 0 with the label "0 %". Without one, raiseTo does
    // nothing, and showPanel must not be called because it uses the sink unchecked.
    explicit ProgressBar(LoadProgress* sink) : sink_(sink) {
        if (sink_ != nullptr) {
            sink_->setBar(0, percentLabel(0));
        }
    }

    bool isShown() const { return sink_ != nullptr; }

    void showPanel() const { sink_->showPanel(QStringLiteral("Загрузка теста...")); }

    void raiseTo(double width) {
        if (sink_ == nullptr) {
            return;
        }
        // The request is rounded and clamped to 0..kLoadBarWidth, and the sink is told only when
        // the result exceeds the last width sent, so equal or smaller requests cost nothing.
        const auto rounded =
            static_cast<int>(std::clamp<qint64>(RoundHalfEven(width), 0, kLoadBarWidth));
        if (rounded > width_) {
            width_ = rounded;
            // The percent comes from the stored pixel width rather than the requested one, so the
            // label always matches the drawn bar.
            sink_->setBar(width_, percentLabel(RoundHalfEven(width_ / kPercentPerPixel)));
        }
    }

private:
    static QString percentLabel(qint64 percent) {
        return QString::number(percent) + QStringLiteral(" %");
    }

    LoadProgress* sink_;
    int width_ = 0;
};

struct ReadOutcome {
    bool read = false;
    QString error;
    qint64 progressScale = 0;  // the first phase's share of the bar, in its own units
};

// Reading fills the first half of the bar by the bytes read.
ReadOutcome readTextTest(const QString& path, TestSlot& slot, ProgressBar& bar) {
    ReadOutcome outcome;
    // When no bytes come back, the file's error is passed up and outcome.read stays false.
    const FileReadResult file = ReadWholeFile(path, kMaxTextTestBytes);
    if (!file.bytes) {
        outcome.error = file.error;
        return outcome;
    }
    const qint64 size = file.bytes->size();
    if (bar.isShown() && size > kTextPanelThreshold) {
        bar.showPanel();
    }
    // Twice the file size stands for the full bar, so reading alone fills half of it: with size
    // 1000 and bytesRead 1000, 318 / 2000 * 1000 = 159. Each line counts its length plus two
    // separator bytes.
    const double total = 2.0 * static_cast<double>(size);
    qint64 bytesRead = 0;
    ForEachLine(*file.bytes, [&](QByteArrayView line) {
        slot.SlotLines.append(DecipherString(line));
        if (bar.isShown()) {
            bytesRead += line.size() + 2;
            bar.raiseTo(kLoadBarWidth / total * static_cast<double>(bytesRead));
        }
    });
    outcome.read = true;
    // Parsing adds this size as its offset, so the second half starts where reading stopped.
    outcome.progressScale = size;
    return outcome;
}

// Reading fills the first half of the bar item by item.
ReadOutcome readPackedTest(const QString& path, TestSlot& slot, RecordContainer& container,
                           ProgressBar& bar) {
    ReadOutcome outcome;
    // The panel decision uses the size on disk, taken before the container opens the file.
    if (bar.isShown() && QFileInfo(path).size() > kPackedPanelThreshold) {
        bar.showPanel();
    }
    if (!container.open(path, &outcome.error)) {
        return outcome;
    }
    qsizetype itemCount = 0;
    const std::optional<QByteArrayList> lines = ReadPackedMarkup(
        container, &outcome.error, [&bar, &itemCount](qsizetype item, qsizetype total) {
            itemCount = total;
            bar.raiseTo(static_cast<double>(item) / (2.0 * static_cast<double>(total)) *
                        kLoadBarWidth);
        });
    // A container that opened but could not be read is closed here; only a successful read leaves
    // it open.
    if (!lines) {
        container.close();
        return outcome;
    }
    slot.SlotLines = *lines;
    outcome.read = true;
    // This is the last total the callback reported, and it stays 0 if the callback never ran.
    outcome.progressScale = itemCount;
    return outcome;
}

// A tagged line sets the current question's picture, parameters or notes from the text after the
// tag. Any other line becomes an answer not marked right, keeping its whole text.
void addBlockLine(TestSlot& slot, const QByteArray& line) {
    const QByteArray value = line.mid(kLineTagLength);
    if (line.startsWith(kPictureTag)) {
        slot.SetPicture(value);
    } else if (line.startsWith(kParamsTag)) {
        slot.SetParams(value);
    } else if (line.startsWith(kNotesTag)) {
        slot.SetNotes(value);
    } else {
        slot.AddAnswer(line, false);
    }
}

// Builds the header and the question table from the slot's lines; parsing fills the second
// half of the bar. Returns the number of questions.
int parseLines(TestSlot& slot, ProgressBar& bar, qint64 progressScale) {
    // Only the header is reset here. Questions are appended, so the slot must arrive without any,
    // which ParseTestLines arranges by clearing it first.
    slot.Header = TestHeader{};
    // Growing a large question table step by step costs more than one look at the lines.
    slot.Questions.reserve(
        std::count_if(slot.SlotLines.cbegin(), slot.SlotLines.cend(),
                      [](const QByteArray& line) { return line.startsWith("{Q"); }));
    MarkupLineReader reader;
    int questionCount = 0;
    const qsizetype lineCount = slot.SlotLines.size();
    const double scale = static_cast<double>(progressScale);
    // Index 0 is the title and is skipped. With only a title, or no lines at all, no question is
    // counted.
    for (qsizetype index = 1; index < lineCount; ++index) {
        if (reader.readLine(slot.SlotLines.at(index), slot)) {
            ++questionCount;
        }
        if (bar.isShown()) {
            const auto halfway = static_cast<double>(
                RoundHalfEven(scale / static_cast<double>(lineCount) * index) + progressScale);
            bar.raiseTo(halfway / (2.0 * scale) * kLoadBarWidth);
        }
    }
    return questionCount;
}

}  // namespace

TestLoadResult LoadTest(const QString& path, TestSlot& slot, RecordContainer& container,
                        LoadProgress* progress) {
    TestLoadResult result;
    ProgressBar bar(progress);
    ReadOutcome read;
    // Extensions are compared case by case. An unknown one sets read.read directly, so parsing
    // runs on whatever lines the slot already holds.
    if (path.endsWith(QLatin1String(".qlm"))) {
        result.fileKind = LoadedFileKind::Text;
        read = readTextTest(path, slot, bar);
    } else if (path.endsWith(QLatin1String(".pqm"))) {
        result.fileKind = LoadedFileKind::Packed;
        read = readPackedTest(path, slot, container, bar);
    } else {
        read.read = true;
    }
    if (!read.read) {
        // Whatever the attempt left behind (lines, header or questions) is dropped, and only the
        // error is returned.
        slot.ClearSlot();
        result.error = read.error;
        return result;
    }
    result.questionCount = parseLines(slot, bar, read.progressScale);
    result.loaded = true;
    return result;
}

bool MarkupLineReader::readLine(const QByteArray& line, TestSlot& slot) {
    // The header reader sees every comment-free line, the question line included, and is stopped
    // only afterwards, so a parameter written on the first question line still counts.
    const QByteArray content = StripComment(line);
    headerReader_.readLine(content, slot.Header);
    if (ParseQuestionTag(content)) {
        headerReader_.stop();
        slot.AddQuestion(content);
        return true;
    }
    // A block line needs a current question, non-empty content and room for another answer. Once
    // five answers are stored, tagged picture, parameter and notes lines are ignored as well.
    if (!slot.Questions.isEmpty() && slot.answerCount() < kMaxAnswers && !content.isEmpty()) {
        addBlockLine(slot, content);
    }
    return false;
}

int ParseTestLines(TestSlot& slot) {
    // The lines are moved out before ClearSlot and back afterwards, so the slot keeps its lines
    // while its header, questions and answer count start afresh.
    QByteArrayList lines = std::move(slot.SlotLines);
    slot.ClearSlot();
    slot.SlotLines = std::move(lines);
    ProgressBar noBar(nullptr);
    return parseLines(slot, noBar, 0);
}

}  // namespace quilmar
