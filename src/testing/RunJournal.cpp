/*
 * Turns a RunJournal into a sealed, enciphered text file and reads it back. Writing flattens the
 * journal into pieces: the report lines, one draw piece and one progress piece. Each piece is
 * enciphered as one line and hashed, and the file is sealed with an HMAC over the header and those
 * line digests. RunJournalEncoder caches enciphered lines across saves of one run, so only new or
 * changed pieces are enciphered again. Reading checks the header, splits the body into lines and
 * recomputes the tag, comparing it in constant time. Only then are the pieces deciphered and
 * parsed, by a range-checking reader that refuses any field at odds with the others.
 */
#include "testing/RunJournal.h"

#include "base/FileIo.h"
#include "base/Lines.h"
#include "content/CipherPassphrase.h"
#include "content/StringCipher.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QtEndian>

#include <openssl/core_names.h>
#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/params.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <functional>
#include <limits>
#include <memory>
#include <vector>

namespace quilmar {
namespace {

// This start is checked on its own first, so a file of another version is told apart from a file
// that is no journal at all.
constexpr char kHeaderStart[] = "QuilmarRunJournal ";
constexpr int kFormatVersion = 1;
// Hex length of an HMAC-SHA256 tag: 32 bytes, two hex digits each.
constexpr int kTagHexSize = 64;
// Far above the journal of any real run: a run of a thousand questions takes about a megabyte.
constexpr qint64 kMaxJournalBytes = 256 * 1024 * 1024;
// Bounds the table of drawn questions a reader builds to check the order.
constexpr qint32 kMaxTestQuestions = 10'000'000;
// The general bound for counters, times, sizes and the line count; the sum of two such values, as
// in readChecking, still fits in a qint32.
constexpr qint32 kMaxCount = 1'000'000'000;

// The full first line, version included; DecodeRunJournal compares the file's first line against
// it byte for byte.
QByteArray header() { return kHeaderStart + QByteArray::number(kFormatVersion) + kLineEnd; }

// The key is the program's pass phrase run through SHA-256 with a label of its own, so the
// journal's key is not the string cipher's.
const QByteArray& journalKey() {
    // A function-local static, so the key is computed once on first use, with thread-safe
    // initialization.
    static const QByteArray key = QCryptographicHash::hash(
        QByteArray("Quilmar run journal key\n") + kCipherPassphrase, QCryptographicHash::Sha256);
    return key;
}

// HMAC-SHA256 under the journal's key of bytes given in parts, so that neither the writer nor
// the reader has to copy a large journal into one piece first.
class AuthenticationTag {
public:
    // ok_ is true only if fetching HMAC, creating the context and initializing it with the key and
    // the SHA-256 digest all succeeded; once it is false, later calls do nothing.
    AuthenticationTag() {
        const QByteArray& key = journalKey();
        // Non-const because the parameter constructor takes a char pointer; the length of 0 lets
        // OpenSSL take the length from the terminating zero.
        char digest[] = "SHA256";
        const OSSL_PARAM parameters[] = {
            OSSL_PARAM_construct_utf8_string(OSSL_MAC_PARAM_DIGEST, digest, 0),
            OSSL_PARAM_construct_end()};
        ok_ = context_ && EVP_MAC_init(context_.get(), bytes(key.constData()),
                                       static_cast<size_t>(key.size()), parameters) == 1;
    }

    // HMAC over parts fed in order equals HMAC over their concatenation, so how the input is split
    // does not change the tag.
    void add(QByteArrayView part) {
        ok_ = ok_ && EVP_MAC_update(context_.get(), bytes(part.data()),
                                    static_cast<size_t>(part.size())) == 1;
    }

    // Empty when the library failed, which no journal's tag matches.
    QByteArray hex() {
        std::array<unsigned char, EVP_MAX_MD_SIZE> tag{};
        size_t tagLength = 0;
        ok_ = ok_ && EVP_MAC_final(context_.get(), tag.data(), &tagLength, tag.size()) == 1;
        return ok_ ? QByteArray(reinterpret_cast<const char*>(tag.data()),
                                static_cast<qsizetype>(tagLength))
                         .toHex()
                   : QByteArray();
    }

private:
    static const unsigned char* bytes(const char* data) {
        return reinterpret_cast<const unsigned char*>(data);
    }

    // mac_ must stay declared before context_, because context_'s initializer uses it; members are
    // destroyed in reverse order, so the context is freed before the MAC it came from.
    std::unique_ptr<EVP_MAC, decltype(&EVP_MAC_free)> mac_{EVP_MAC_fetch(nullptr, "HMAC", nullptr),
                                                           &EVP_MAC_free};
    std::unique_ptr<EVP_MAC_CTX, decltype(&EVP_MAC_CTX_free)> context_{
        mac_ ? EVP_MAC_CTX_new(mac_.get()) : nullptr, &EVP_MAC_CTX_free};
    bool ok_ = false;
};

// Appends values little-endian in a fixed layout, with sizes and counts first as 32-bit numbers;
// PayloadReader must read them back in the same order. For example, bytes("ab") appends 02 00 00
// 00 followed by 'a' and 'b'.
class PayloadWriter {
public:
    void int32(qint32 value) { append(qToLittleEndian(value)); }
    void int64(qint64 value) { append(qToLittleEndian(value)); }
    void bytes(const QByteArray& value) {
        int32(static_cast<qint32>(value.size()));
        bytes_ += value;
    }
    void numbers(const QList<qint32>& values) {
        int32(static_cast<qint32>(values.size()));
        for (const qint32 value : values) {
            int32(value);
        }
    }
    const QByteArray& result() const { return bytes_; }

private:
    template <typename T>
    void append(T value) {
        // The value is already little-endian here, so copying its raw bytes gives the same layout
        // on any host.
        bytes_.append(reinterpret_cast<const char*>(&value), sizeof value);
    }

    QByteArray bytes_;
};

// Reads the payload with every value checked against its range and every size against the
// bytes that remain, so nothing is allocated that the input does not hold. The first failure
// sticks and every later read gives a default value.
class PayloadReader {
public:
    explicit PayloadReader(const QByteArray& bytes) : bytes_(bytes) {}

    bool ok() const { return ok_; }
    bool atEnd() const { return position_ == bytes_.size(); }

    // Short input or an out-of-range value gives low and switches the reader off, so callers can
    // read on unconditionally and test ok() once at the end.
    qint32 int32(qint32 low, qint32 high) {
        const std::optional<qint32> value = take<qint32>();
        return value && require(*value >= low && *value <= high) ? *value : low;
    }
    qint64 int64(qint64 low, qint64 high) {
        const std::optional<qint64> value = take<qint64>();
        return value && require(*value >= low && *value <= high) ? *value : low;
    }
    // A count of items each taking at least four bytes.
    qint32 count(qint32 high) { return int32(0, std::min<qint64>(high, remaining() / 4)); }
    QByteArray bytes() {
        // The size is bounded by the bytes that remain, so mid never has to shorten it; for
        // example, 10 bytes left and a stored size of 12 fails.
        const qint32 size = int32(0, static_cast<qint32>(std::min<qint64>(remaining(), kMaxCount)));
        if (!ok_) {
            return {};
        }
        const QByteArray value = bytes_.mid(position_, size);
        position_ += size;
        return value;
    }
    // The count is bounded by a quarter of the bytes left, so a large stored count cannot make the
    // list allocate far beyond what the input holds. Each value is then range-checked into [low,
    // valueHigh].
    QList<qint32> numbers(qint32 high, qint32 low, qint32 valueHigh) {
        QList<qint32> values(count(high));
        for (qint32& value : values) {
            value = int32(low, valueHigh);
        }
        return values;
    }
    // Callers use this for checks across fields; it returns the sticky state, not just this
    // condition.
    bool require(bool condition) {
        ok_ = ok_ && condition;
        return ok_;
    }

private:
    qint64 remaining() const { return bytes_.size() - position_; }

    template <typename T>
    std::optional<T> take() {
        if (!require(remaining() >= qint64{sizeof(T)})) {
            return std::nullopt;
        }
        T value;
        std::memcpy(&value, bytes_.constData() + position_, sizeof value);
        position_ += sizeof value;
        return qFromLittleEndian(value);
    }

    // Refers to the caller's bytes, which must outlive the reader.
    const QByteArray& bytes_;
    qsizetype position_ = 0;
    bool ok_ = true;
};

// What the run drew at its start, the same for all its saves.
QByteArray drawPiece(const RunJournal& journal) {
    PayloadWriter out;
    // The field order must match readDraw exactly, because the payload carries no field names.
    out.bytes(journal.TestPath.toUtf8());
    out.bytes(journal.TestHash);
    out.bytes(journal.Name);
    out.int32(journal.Mode == TestMode::Verification ? 1 : 0);
    out.int32(journal.TestQuestionCount);
    out.numbers(journal.QuestionOrder);
    // The number of arrangements is written apart from each arrangement's own length, so
    // readArrangements can check it against the question order.
    out.int32(static_cast<qint32>(journal.Arrangements.size()));
    for (const QList<qint32>& arrangement : journal.Arrangements) {
        out.numbers(arrangement);
    }
    return out.result();
}

// The report lines themselves are not in this piece, only their two counts, which readChecking
// uses to split the lines stored before the draw.
QByteArray progressPiece(const RunJournal& journal) {
    PayloadWriter out;
    out.int32(journal.FinishedQuestions);
    out.int32(journal.Checking.RightCount);
    out.int32(journal.Checking.AttemptNumber);
    out.int32(journal.Checking.WrongAtQuestion ? 1 : 0);
    out.int32(static_cast<qint32>(journal.Checking.ReportHtmlLines.size()));
    out.int32(static_cast<qint32>(journal.Checking.ReportTextLines.size()));
    out.int32(journal.ElapsedSeconds);
    out.int32(journal.TimeLimitSeconds);
    out.bytes(journal.MonitorId);
    out.int32(journal.Interruptions);
    out.int64(journal.SavedAtMsecs);
    return out.result();
}

// Every value in its place, with none taken twice.
bool isPermutation(const QList<qint32>& values) {
    // The range test comes first, so seen is never indexed out of bounds. For example, {1,0,2}
    // passes, while {0,0,1} and {0,3,1} fail; an empty list passes.
    std::vector<bool> seen(static_cast<size_t>(values.size()));
    for (const qint32 value : values) {
        if (value < 0 || value >= values.size() || seen[static_cast<size_t>(value)]) {
            return false;
        }
        seen[static_cast<size_t>(value)] = true;
    }
    return true;
}

// Values must already lie in [0, bound), as readDraw's numbers call ensures, since they index seen
// without a check.
bool isDistinct(const QList<qint32>& values, qint32 bound) {
    std::vector<bool> seen(static_cast<size_t>(bound));
    for (const qint32 value : values) {
        if (seen[static_cast<size_t>(value)]) {
            return false;
        }
        seen[static_cast<size_t>(value)] = true;
    }
    return true;
}

void readArrangements(PayloadReader& in, RunJournal& journal) {
    // Exactly one arrangement per drawn question.
    const qint32 count = in.count(kMaxTestQuestions);
    in.require(count == journal.QuestionOrder.size());
    for (qint32 question = 0; question < count && in.ok(); ++question) {
        // Each arrangement must be a permutation of 0..n-1 for its own length n, and n is at most
        // kMaxAnswers.
        journal.Arrangements.append(in.numbers(kMaxAnswers, 0, kMaxAnswers - 1));
        in.require(isPermutation(journal.Arrangements.last()));
    }
}

// The report lines are the pieces before the draw and the progress, the HTML lines first.
void readChecking(PayloadReader& in, const QByteArrayList& reportLines, RunJournal& journal) {
    CheckingState& checking = journal.Checking;
    // RightCount cannot exceed the finished questions, so readProgress must set FinishedQuestions
    // before this call.
    checking.RightCount = in.int32(0, journal.FinishedQuestions);
    checking.AttemptNumber = in.int32(0, kMaxCount);
    checking.WrongAtQuestion = in.int32(0, 1) == 1;
    // Only a verification run keeps a wrongly answered question on screen.
    in.require(!checking.WrongAtQuestion || journal.Mode == TestMode::Verification);
    const qsizetype lineCount = reportLines.size();
    // For example, five stored report lines with counts 3 and 2 pass; counts 3 and 3 fail and
    // leave both lists empty.
    const qint32 htmlCount = in.int32(0, static_cast<qint32>(lineCount));
    const qint32 textCount = in.int32(0, static_cast<qint32>(lineCount));
    if (in.require(htmlCount + textCount == lineCount)) {
        checking.ReportHtmlLines = reportLines.first(htmlCount);
        checking.ReportTextLines = reportLines.sliced(htmlCount, textCount);
    }
}

bool readDraw(const QByteArray& piece, RunJournal& journal) {
    PayloadReader in(piece);
    const QByteArray path = in.bytes();
    journal.TestPath = QString::fromUtf8(path);
    // Rejects an empty path, and bytes that do not survive a UTF-8 round trip unchanged.
    in.require(!path.isEmpty() && journal.TestPath.toUtf8() == path);
    journal.TestHash = in.bytes();
    in.require(journal.TestHash.size() ==
               QCryptographicHash::hashLength(QCryptographicHash::Sha256));
    journal.Name = in.bytes();
    journal.Mode = in.int32(0, 1) == 1 ? TestMode::Verification : TestMode::Exam;
    // At least one question, so the upper bound of the order's values below is never negative.
    journal.TestQuestionCount = in.int32(1, kMaxTestQuestions);
    // At most TestQuestionCount entries, each a file position in range; isDistinct then forbids
    // drawing any question twice.
    journal.QuestionOrder = in.numbers(journal.TestQuestionCount, 0, journal.TestQuestionCount - 1);
    in.require(!journal.QuestionOrder.isEmpty() &&
               isDistinct(journal.QuestionOrder, journal.TestQuestionCount));
    readArrangements(in, journal);
    // Trailing bytes count as damage, just as missing ones do.
    return in.ok() && in.atEnd();
}

bool readProgress(const QByteArray& piece, const QByteArrayList& reportLines, RunJournal& journal) {
    PayloadReader in(piece);
    // QuestionOrder must already be filled, which decodePieces ensures by reading the draw first.
    journal.FinishedQuestions = in.int32(0, static_cast<qint32>(journal.QuestionOrder.size()));
    readChecking(in, reportLines, journal);
    journal.ElapsedSeconds = in.int32(0, kMaxCount);
    journal.TimeLimitSeconds = in.int32(0, kMaxCount);
    journal.MonitorId = in.bytes();
    journal.Interruptions = in.int32(0, kMaxCount);
    journal.SavedAtMsecs = in.int64(0, std::numeric_limits<qint64>::max());
    return in.ok() && in.atEnd();
}

// The report lines, then the draw and last the progress.
std::optional<RunJournal> decodePieces(const QByteArrayList& pieces) {
    // At least the draw and progress pieces must be present; every piece before them is a report
    // line.
    if (pieces.size() < 2 || pieces.size() - 2 > kMaxCount) {
        return std::nullopt;
    }
    RunJournal journal;
    if (!readDraw(pieces.at(pieces.size() - 2), journal) ||
        !readProgress(pieces.last(), pieces.first(pieces.size() - 2), journal)) {
        return std::nullopt;
    }
    return journal;
}

JournalReadResult refused(JournalRefusal refusal, const QString& reason) {
    JournalReadResult result;
    result.refusal = refusal;
    result.reason = reason;
    return result;
}

JournalReadResult damaged() {
    return refused(JournalRefusal::Damaged,
                   QStringLiteral("Журнал тестирования повреждён или изменён."));
}

QByteArray lineDigest(QByteArrayView line) {
    return QCryptographicHash::hash(line, QCryptographicHash::Sha256);
}

// The digest is taken of the enciphered line as stored, so a reader can check it before
// deciphering anything.
void appendEnciphered(JournalLines& lines, const QByteArray& plain) {
    lines.Lines.append(EncipherString(plain));
    lines.Digests.append(lineDigest(lines.Lines.last()));
}

using LineGroups = std::initializer_list<std::reference_wrapper<const JournalLines>>;

// The tag covers the header and the digest of each line, so a save hashes only its new lines
// and the tag's own input stays small.
void seal(LineGroups groups, QByteArray& file) {
    AuthenticationTag tag;
    tag.add(header());
    qsizetype bodySize = 0;
    for (const JournalLines& group : groups) {
        for (qsizetype line = 0; line < group.Lines.size(); ++line) {
            tag.add(group.Digests[line]);
            // Each line costs its own bytes plus the two-byte line end that precedes it.
            bodySize += group.Lines[line].size() + 2;
        }
    }
    // Resizing keeps the space of an earlier journal, so a save allocates nothing new.
    file.resize(0);
    // Room for the header, the 64 tag characters and every line with its preceding line end.
    file.reserve(header().size() + kTagHexSize + bodySize);
    // The tag has no line end of its own; the first body line's preceding line end closes the tag
    // line.
    file.append(header()).append(tag.hex());
    for (const JournalLines& group : groups) {
        for (const QByteArray& line : group.Lines) {
            file.append(kLineEnd).append(line);
        }
    }
}

}  // namespace

QString RunJournalPath(const QString& testPath, const QByteArray& name) {
    // The zero byte keeps the path and the name apart, so "a" with name "bc" and "ab" with name
    // "c" hash differently.
    const QByteArray key = QFileInfo(testPath).absoluteFilePath().toUtf8() + '\0' + name;
    const QByteArray digest = QCryptographicHash::hash(key, QCryptographicHash::Sha256).toHex();
    const QString dataFolder =
        QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation);
    if (dataFolder.isEmpty()) {
        return {};
    }
    return QDir(dataFolder)
        .filePath(QStringLiteral("run-%1.journal").arg(QString::fromLatin1(digest.left(32))));
}

QByteArrayList RunJournalPieces(const RunJournal& journal) {
    // The order decodePieces expects: HTML lines, text lines, the draw, then the progress.
    return journal.Checking.ReportHtmlLines + journal.Checking.ReportTextLines +
           QByteArrayList{drawPiece(journal), progressPiece(journal)};
}

// Enciphers every piece afresh, without the encoder's cache.
QByteArray SealRunJournalPieces(const QByteArrayList& pieces) {
    JournalLines lines;
    for (const QByteArray& piece : pieces) {
        appendEnciphered(lines, piece);
    }
    QByteArray file;
    seal({lines}, file);
    return file;
}

const JournalLines& RunJournalEncoder::LineCipher::encipher(const QByteArrayList& lines) {
    // Lines that differ from the cached ones start over from the first of them.
    qsizetype kept = 0;
    while (kept < std::min(plain_.size(), lines.size()) &&
           (plain_[kept].isSharedWith(lines[kept]) || plain_[kept] == lines[kept])) {
        ++kept;
    }
    // Drops the cached lines after the first difference, because everything from there on is
    // enciphered again.
    plain_.resize(kept);
    cipher_.Lines.resize(kept);
    cipher_.Digests.resize(kept);
    for (qsizetype line = kept; line < lines.size(); ++line) {
        plain_.append(lines[line]);
        appendEnciphered(cipher_, lines[line]);
    }
    return cipher_;
}

// The draw's lists of a run are shared copies, so comparing them costs nothing until they
// change.
const JournalLines& RunJournalEncoder::drawLines(const RunJournal& journal) {
    // Any difference in a drawn field makes the draw piece be enciphered again.
    const bool sameDraw = drawn_ && drawn_->TestPath == journal.TestPath &&
                          drawn_->TestHash == journal.TestHash && drawn_->Name == journal.Name &&
                          drawn_->Mode == journal.Mode &&
                          drawn_->TestQuestionCount == journal.TestQuestionCount &&
                          drawn_->QuestionOrder == journal.QuestionOrder &&
                          drawn_->Arrangements == journal.Arrangements;
    if (!sameDraw) {
        drawn_ = journal;
        draw_ = {};
        appendEnciphered(draw_, drawPiece(journal));
    }
    return draw_;
}

const QByteArray& RunJournalEncoder::encode(const RunJournal& journal) {
    JournalLines progress;
    // Progress changes at every save, so it is enciphered each time and never cached.
    appendEnciphered(progress, progressPiece(journal));
    // The groups go in the file order that decodePieces expects.
    seal({html_.encipher(journal.Checking.ReportHtmlLines),
          text_.encipher(journal.Checking.ReportTextLines), drawLines(journal), progress},
         file_);
    return file_;
}

QByteArray EncodeRunJournal(const RunJournal& journal) {
    // A fresh encoder has nothing cached, so every piece is enciphered.
    return RunJournalEncoder().encode(journal);
}

JournalReadResult DecodeRunJournal(const QByteArray& fileBytes) {
    const qsizetype headerEnd = fileBytes.indexOf(kLineEnd);
    if (headerEnd < 0 || !fileBytes.startsWith(kHeaderStart)) {
        return damaged();
    }
    // headerEnd + 2 takes in the two-byte line end.
    const QByteArray fileHeader = fileBytes.left(headerEnd + 2);
    // A file that starts like a journal but differs in the rest of the first line is taken as
    // written by another format version.
    if (fileHeader != header()) {
        return refused(JournalRefusal::OtherVersion,
                       QStringLiteral("Журнал тестирования записан другой версией программы."));
    }
    // On a short file, mid may return fewer than 64 bytes; that is checked below, after the body
    // is split.
    const QByteArray tag = fileBytes.mid(fileHeader.size(), kTagHexSize);
    const QByteArrayView body = QByteArrayView(fileBytes).sliced(fileHeader.size() + tag.size());
    QList<QByteArrayView> lines;
    qsizetype lineBytes = 0;
    if (body.startsWith(kLineEnd)) {
        ForEachLine(body.sliced(2), [&](QByteArrayView line) {
            lines.append(line);
            lineBytes += line.size() + 2;
        });
    }
    // Every line is preceded by CR LF, none followed, so the lines give back the whole body.
    if (tag.size() != kTagHexSize || !body.startsWith(kLineEnd) || lineBytes != body.size()) {
        return damaged();
    }
    // The tag is recomputed over the same input seal used: the header, then each line's digest.
    AuthenticationTag expected;
    expected.add(fileHeader);
    for (const QByteArrayView line : lines) {
        expected.add(lineDigest(line));
    }
    const QByteArray expectedTag = expected.hex();
    // CRYPTO_memcmp takes the same time wherever the first difference lies.
    if (expectedTag.size() != kTagHexSize ||
        CRYPTO_memcmp(tag.constData(), expectedTag.constData(), kTagHexSize) != 0) {
        return damaged();
    }
    QByteArrayList pieces;
    for (const QByteArrayView line : lines) {
        // Deciphering happens only after the tag has matched.
        pieces.append(DecipherString(line));
    }
    std::optional<RunJournal> journal = decodePieces(pieces);
    if (!journal) {
        return damaged();
    }
    JournalReadResult result;
    result.journal = std::move(journal);
    return result;
}

bool RunJournalEncoder::save(const QString& path, const RunJournal& journal, QString* errorText) {
    return CreateFolder(QFileInfo(path).absolutePath(), errorText) &&
           WriteFileAtomically(path, encode(journal), errorText);
}

JournalReadResult LoadRunJournal(const QString& path) {
    // A missing file is told apart from other read failures, so a run with no journal yet gets no
    // error message.
    const FileReadResult file = ReadWholeFile(path, kMaxJournalBytes);
    if (file.missing) {
        return refused(JournalRefusal::Missing, {});
    }
    if (!file.bytes) {
        return refused(
            JournalRefusal::Unreadable,
            QStringLiteral("Не удалось прочитать журнал тестирования: %1").arg(file.error));
    }
    return DecodeRunJournal(*file.bytes);
}

}  // namespace quilmar
