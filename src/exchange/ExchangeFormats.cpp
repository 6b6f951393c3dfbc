#include "exchange/ExchangeFormats.h"

#include "exchange/AikenFormat.h"
#include "exchange/GiftFormat.h"
#include "exchange/MoodleXmlFormat.h"

#include <QFileInfo>

#include <algorithm>
#include <utility>

namespace quilmar {
namespace {

constexpr qint64 kMaxTextBankBytes = 8 * 1024 * 1024;
constexpr qint64 kMaxXmlBankBytes = 64 * 1024 * 1024;

QString numberedName(const QString& name, int number) {
    const QFileInfo info(name);
    const QString suffix = info.suffix().isEmpty() ? QString() : u'.' + info.suffix();
    return info.completeBaseName() + QStringLiteral("-%1").arg(number) + suffix;
}

// The name a file carried by the bank is written under: its own, unless a different file
// already took it.
QString takeFile(const QString& name, const QByteArray& bytes, QList<BankPicture>& files) {
    QString taken = name;
    for (int number = 2;; ++number) {
        const auto same =
            std::find_if(files.cbegin(), files.cend(),
                         [&taken](const BankPicture& file) { return file.fileName == taken; });
        if (same == files.cend()) {
            files.append({taken, bytes});
            return taken;
        }
        if (same->bytes == bytes) {
            return taken;
        }
        taken = numberedName(name, number);
    }
}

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
            return WriteGift(bank);
        case ExchangeFormat::Aiken:
            return WriteAiken(bank, report);
        case ExchangeFormat::MoodleXml:
            break;
    }
    return WriteMoodleXml(bank);
}

QList<BankPicture> TakeBankPictures(QuestionBank& bank, ExchangeReport& report) {
    QList<BankPicture> files;
    for (BankQuestion& question : bank.questions) {
        for (const auto& [name, bytes] :
             {std::pair(&question.pictureName, &question.pictureBytes),
              std::pair(&question.attachedFileName, &question.attachedFileBytes)}) {
            if (name->isEmpty() && bytes->isEmpty()) {
                continue;
            }
            const QString taken = takeFile(*name, *bytes, files);
            if (taken != *name) {
                report.append({question.position,
                               QStringLiteral("файл «%1» записан как «%2»: другой файл уже носит "
                                              "это имя")
                                   .arg(*name, taken)});
                *name = taken;
            }
        }
    }
    return files;
}

}  // namespace quilmar
