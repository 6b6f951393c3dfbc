#include "content/PackedTest.h"

#include "base/Text.h"
#include "content/StringCipher.h"

#include <QtEndian>

#include <algorithm>
#include <limits>

namespace quilmar {
namespace {

constexpr char kItemLineBreak[] = "\r\n";

// A packed test no larger than the reader accepts has every record length within 32 bits.
static_assert(kMaxPackedFileBytes <= std::numeric_limits<qint32>::max());

template <typename Result>
Result failed(QString* errorText, const QString& text) {
    if (errorText != nullptr) {
        *errorText = text;
    }
    return std::nullopt;
}

void appendItem(QByteArrayList& records, const QByteArray& text,
                const std::optional<QByteArray>& image = std::nullopt,
                const std::optional<QByteArray>& attachedText = std::nullopt,
                const std::optional<QByteArray>& file = std::nullopt) {
    records << text << image.value_or(kNoImageMarker) << attachedText.value_or(kNoTextMarker)
            << file.value_or(kNoFileMarker);
}

QByteArray encipherItemLines(const QByteArrayList& lines) {
    return EncipherString(lines.join(kPackedLineJoint));
}

qint64 packedSize(const QByteArrayList& records) {
    qint64 size = kPackedSignatureSize;
    for (const QByteArray& record : records) {
        size += sizeof(qint32) + record.size();
    }
    return size;
}

QByteArray pack(const QByteArrayList& records, qint64 size) {
    QByteArray packed;
    packed.reserve(size);
    packed.append(kPackedSignature, kPackedSignatureSize);
    for (const QByteArray& record : records) {
        char length[sizeof(qint32)];
        qToLittleEndian(static_cast<qint32>(record.size()), length);
        packed.append(length, sizeof(length)).append(record);
    }
    return packed;
}

bool isDigit(char byte) { return byte >= '0' && byte <= '9'; }

std::optional<qint64> parseQuestionCount(const QByteArray& record) {
    const QByteArray digits = Trim(record);
    if (digits.isEmpty() || !std::all_of(digits.cbegin(), digits.cend(), isDigit)) {
        return std::nullopt;
    }
    bool fits = false;
    const qint64 count = digits.toLongLong(&fits);
    // Too many digits for any file: refused below like every count beyond the items present.
    return fits ? count : std::numeric_limits<qint64>::max();
}

bool isLineBreak(char byte) { return byte == '\r' || byte == '\n' || byte == '\v' || byte == '\f'; }

}  // namespace

std::optional<QByteArray> WritePackedTest(const QByteArray& titleLine,
                                          const QByteArrayList& headerLines,
                                          const QList<PackedQuestion>& questions,
                                          QString* errorText) {
    QByteArrayList records;
    appendItem(records, QByteArray::number(questions.size()));
    appendItem(records, EncipherString(titleLine));
    appendItem(records, encipherItemLines(headerLines));
    for (const PackedQuestion& question : questions) {
        appendItem(records, encipherItemLines(question.blockLines), question.image, question.text,
                   question.file);
    }
    const qint64 size = packedSize(records);
    if (size > kMaxPackedFileBytes) {
        return failed<std::optional<QByteArray>>(
            errorText, QStringLiteral("Упакованный тест больше %1 байт").arg(kMaxPackedFileBytes));
    }
    return pack(records, size);
}

std::optional<QByteArrayList> ReadPackedMarkup(const RecordContainer& container, QString* errorText,
                                               const PackedReadProgress& progress) {
    using Result = std::optional<QByteArrayList>;
    const RecordRead countText = ReadItemText(container, 1);
    if (!countText.bytes) {
        return failed<Result>(errorText, countText.error);
    }
    const std::optional<qint64> questionCount = parseQuestionCount(*countText.bytes);
    if (!questionCount) {
        return failed<Result>(errorText,
                              QStringLiteral("Неверное число вопросов в упакованном тесте"));
    }
    // Such a count surely runs past the last item; refusing it at once keeps the sums small.
    if (*questionCount > container.recordCount() / 4) {
        return failed<Result>(errorText, QString::fromLatin1(kRecordOutOfBounds));
    }
    const qsizetype itemsToRead = *questionCount + 2;
    QByteArray text;
    for (qsizetype done = 1; done <= itemsToRead; ++done) {
        const RecordRead item = ReadItemText(container, done + 1);
        if (!item.bytes) {
            return failed<Result>(errorText, item.error);
        }
        text.append(kItemLineBreak)
            .append(DecipherString(*item.bytes).replace(kPackedLineJoint, kItemLineBreak));
        if (progress) {
            progress(done, itemsToRead);
        }
    }
    return SplitPackedMarkup(text);
}

QByteArrayList SplitPackedMarkup(const QByteArray& text) {
    QByteArrayList lines;
    QByteArray line;
    const auto endLine = [&] {
        if (!line.isEmpty()) {
            lines.append(line);
            line.clear();
        }
    };
    for (const char byte : text) {
        if (isLineBreak(byte)) {
            endLine();
        } else if (byte != ' ' || !line.isEmpty()) {
            // Spaces are dropped only while nothing else has started the line.
            line.append(byte);
        }
    }
    endLine();
    return lines;
}

}  // namespace quilmar
