/*
 * Builds and reads the markup of packed tests on top of RecordContainer. WritePackedTest turns the
 * title, the header lines and each question block into groups of four records (text, picture, text
 * attachment, file attachment), enciphering each text with its lines joined by kPackedLineJoint,
 * then checks the total size and lays the records out after the signature. ReadPackedMarkup goes
 * the other way: it reads the plain question count from item 1, deciphers the text of items 2 to N
 * + 3 and splits them into lines with the splitter that SplitPackedMarkup also uses for plain
 * text.
 */
#include "content/PackedTest.h"

#include "base/Text.h"
#include "content/StringCipher.h"

#include <QtEndian>

#include <algorithm>
#include <limits>

namespace quilmar {
namespace {

// A packed test no larger than the reader accepts has every record length within 32 bits.
static_assert(kMaxPackedFileBytes <= std::numeric_limits<qint32>::max());

// Sets errorText when one is given and returns an empty value of whichever optional type the
// caller names, so each early return takes one line.
template <typename Result>
Result failed(QString* errorText, const QString& text) {
    if (errorText != nullptr) {
        *errorText = text;
    }
    return std::nullopt;
}

// Every item takes exactly four records, so an attachment not given becomes its absence marker and
// item k always starts at record 4 * (k - 1).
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

// Follows the layout that pack writes: the signature, then for each record a 4-byte length and its
// bytes. It is computed first, so the limit is checked and the buffer reserved before anything is
// copied.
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
        // No bits are lost in the narrowing to 32 bits: WritePackedTest calls pack only after the
        // whole size passed kMaxPackedFileBytes, which the static_assert keeps within qint32.
        qToLittleEndian(static_cast<qint32>(record.size()), length);
        packed.append(length, sizeof(length)).append(record);
    }
    return packed;
}

bool isDigit(char byte) { return byte >= '0' && byte <= '9'; }

// After trimming, only ASCII digits count, so a sign or any other character is refused; "007"
// gives 7.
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

constexpr qsizetype kJointSize = sizeof(kPackedLineJoint) - 1;

// The size of the line break at a position: a line-break character, a joint, or none (0).
qsizetype breakSizeAt(QByteArrayView text, qsizetype position) {
    if (isLineBreak(text[position])) {
        return 1;
    }
    // Testing for '<' first spares a prefix comparison at nearly every position; the caller keeps
    // position below the text's size.
    const bool joint = text[position] == '<' && text.sliced(position).startsWith(kPackedLineJoint);
    return joint ? kJointSize : 0;
}

// Appends the lines of a text split at the four line-break characters and at joints, each
// line without the spaces that start it; lines left empty are dropped.
void appendPackedLines(QByteArrayView text, QByteArrayList& lines) {
    const auto appendLine = [&text, &lines](qsizetype start, qsizetype end) {
        // Only leading blanks (0x20) are removed; trailing spaces stay in the line.
        while (start < end && text[start] == ' ') {
            ++start;
        }
        if (start < end) {
            lines.append(text.sliced(start, end - start).toByteArray());
        }
    };
    qsizetype lineStart = 0;
    qsizetype position = 0;
    // Example: "a\r\n  b" followed by a joint gives "a" and "b": the empty line between CR and LF
    // is dropped, and so is the empty remainder after the joint.
    while (position < text.size()) {
        const qsizetype breakSize = breakSizeAt(text, position);
        if (breakSize == 0) {
            ++position;
            continue;
        }
        appendLine(lineStart, position);
        position += breakSize;
        lineStart = position;
    }
    appendLine(lineStart, text.size());
}

}  // namespace

std::optional<QByteArray> WritePackedTest(const QByteArray& titleLine,
                                          const QByteArrayList& headerLines,
                                          const QList<PackedQuestion>& questions,
                                          QString* errorText) {
    // The question count is written in plain decimal and not enciphered, as ReadPackedMarkup reads
    // it.
    QByteArrayList records;
    appendItem(records, QByteArray::number(questions.size()));
    appendItem(records, EncipherString(titleLine));
    appendItem(records, encipherItemLines(headerLines));
    for (const PackedQuestion& question : questions) {
        appendItem(records, encipherItemLines(question.blockLines), question.image, question.text,
                   question.file);
    }
    const qint64 size = packedSize(records);
    // On failure nothing is packed, and errorText names the limit in bytes.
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
    // The title and header items plus one item per question, read as items 2 to count + 3.
    // Example: a count of 2 gives 4 items (items 2, 3, 4 and 5), with progress told 1 of 4 up to 4
    // of 4. A count that passed the early check can still exceed the items present; the view of a
    // missing item then fails below.
    const qsizetype itemsToRead = *questionCount + 2;
    QByteArrayList lines;
    for (qsizetype done = 1; done <= itemsToRead; ++done) {
        const std::optional<QByteArrayView> item = ItemTextView(container, done + 1);
        if (!item) {
            return failed<Result>(errorText, QString::fromLatin1(kRecordOutOfBounds));
        }
        // Items are separated by a line break, so splitting each on its own splits the whole.
        appendPackedLines(DecipherString(*item), lines);
        if (progress) {
            progress(done, itemsToRead);
        }
    }
    return lines;
}

QByteArrayList SplitPackedMarkup(QByteArrayView text) {
    QByteArrayList lines;
    appendPackedLines(text, lines);
    return lines;
}

}  // namespace quilmar
