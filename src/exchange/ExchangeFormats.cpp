#include "exchange/ExchangeFormats.h"

#include "exchange/AikenFormat.h"
#include "exchange/GiftFormat.h"
#include "exchange/MoodleXmlFormat.h"

#include <QFileInfo>

namespace quilmar {
namespace {

constexpr qint64 kMaxTextBankBytes = 8 * 1024 * 1024;
constexpr qint64 kMaxXmlBankBytes = 64 * 1024 * 1024;

QString numberedName(const QString& name, int number) {
    const QFileInfo info(name);
    const QString suffix = info.suffix().isEmpty() ? QString() : u'.' + info.suffix();
    return info.completeBaseName() + QStringLiteral("-%1").arg(number) + suffix;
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
    QList<BankPicture> pictures;
    for (BankQuestion& question : bank.questions) {
        if (question.pictureBytes.isEmpty() && question.pictureName.isEmpty()) {
            continue;
        }
        QString name = question.pictureName;
        for (int number = 2;; ++number) {
            const auto same = std::find_if(
                pictures.cbegin(), pictures.cend(),
                [&name](const BankPicture& picture) { return picture.fileName == name; });
            if (same == pictures.cend()) {
                pictures.append({name, question.pictureBytes});
                break;
            }
            if (same->bytes == question.pictureBytes) {
                break;
            }
            name = numberedName(question.pictureName, number);
        }
        if (name != question.pictureName) {
            report.append({question.position,
                           QStringLiteral("рисунок «%1» записан как «%2»: другой рисунок уже "
                                          "носит это имя")
                               .arg(question.pictureName, name)});
            question.pictureName = name;
        }
    }
    return pictures;
}

}  // namespace quilmar
