/*
 * Maps format names and file extensions to the three exchange formats and routes reach queries,
 * reading and writing to the GIFT, Aiken or Moodle XML code. Each dispatcher switches on the
 * format and handles Moodle XML after the switch, so any value not matched there goes to the XML
 * code. PlaceBankFiles hands each picture or attached file a bank carries to ExtractedFiles and
 * rewrites the question's name to the one returned.
 */
#include "exchange/ExchangeFormats.h"

#include "exchange/AikenFormat.h"
#include "exchange/GiftFormat.h"
#include "exchange/MoodleXmlFormat.h"

#include <QFileInfo>

#include <utility>

namespace quilmar {
namespace {

// MaxBankFileBytes chooses between these two caps; the XML cap is larger because an XML bank may
// embed pictures.
constexpr qint64 kMaxTextBankBytes = 8 * 1024 * 1024;
constexpr qint64 kMaxXmlBankBytes = 64 * 1024 * 1024;

}  // namespace

std::optional<ExchangeFormat> FormatNamed(const QString& name) {
    if (name == u"gift") {
        return ExchangeFormat::Gift;
    }
    if (name == u"aiken") {
        return ExchangeFormat::Aiken;
    }
    if (name == u"xml") {
        return ExchangeFormat::MoodleXml;
    }
    return std::nullopt;
}

std::optional<ExchangeFormat> FormatOfPath(const QString& path) {
    // The extension is compared in lower case, so "Bank.GIFT" is GIFT. "txt" also means GIFT, and
    // any other extension goes through FormatNamed, where an unknown one gives nullopt.
    const QString suffix = QFileInfo(path).suffix().toLower();
    return suffix == u"txt" ? ExchangeFormat::Gift : FormatNamed(suffix);
}

qint64 MaxBankFileBytes(ExchangeFormat format) {
    return format == ExchangeFormat::MoodleXml ? kMaxXmlBankBytes : kMaxTextBankBytes;
}

FormatReach ReachOf(ExchangeFormat format) {
    switch (format) {
        case ExchangeFormat::Gift:
            return GiftReach();
        case ExchangeFormat::Aiken:
            return AikenReach();
        case ExchangeFormat::MoodleXml:
            break;
    }
    return MoodleXmlReach();
}

BankRead ReadBank(ExchangeFormat format, const QByteArray& content) {
    switch (format) {
        case ExchangeFormat::Gift:
            return ReadGift(content);
        case ExchangeFormat::Aiken:
            return ReadAiken(content);
        case ExchangeFormat::MoodleXml:
            break;
    }
    return ReadMoodleXml(content);
}

QByteArray WriteBank(ExchangeFormat format, const QuestionBank& bank, ExchangeReport& report) {
    switch (format) {
        case ExchangeFormat::Gift:
            return WriteGift(bank, report);
        case ExchangeFormat::Aiken:
            return WriteAiken(bank, report);
        case ExchangeFormat::MoodleXml:
            break;
    }
    // The XML writer takes no report.
    return WriteMoodleXml(bank);
}

void PlaceBankFiles(QuestionBank& bank, ExtractedFiles& files, ExchangeReport& report) {
    for (BankQuestion& question : bank.questions) {
        for (const auto& [name, bytes] :
             {std::pair(&question.pictureName, &question.pictureBytes),
              std::pair(&question.attachedFileName, &question.attachedFileBytes)}) {
            // A file slot is placed when it has a name or bytes; when both are empty it is left
            // alone.
            if (!name->isEmpty() || !bytes->isEmpty()) {
                *name = files.place(*name, *bytes, question.position, report);
            }
        }
    }
}

}  // namespace quilmar
