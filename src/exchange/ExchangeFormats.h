#pragma once

#include "exchange/ExchangeBank.h"
#include "exchange/ExtractedFiles.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>

namespace quilmar {

enum class ExchangeFormat { Gift, Aiken, MoodleXml };

// The format a name chooses: "gift", "aiken" or "xml".
std::optional<ExchangeFormat> FormatNamed(const QString& name);
// The format a file's extension tells: ".gift" and ".txt" GIFT, ".aiken" Aiken, ".xml" XML.
std::optional<ExchangeFormat> FormatOfPath(const QString& path);

// Largest bank file read: a text bank of a few thousand questions stays far below it; an XML
// bank may carry pictures.
qint64 MaxBankFileBytes(ExchangeFormat format);

FormatReach ReachOf(ExchangeFormat format);
BankRead ReadBank(ExchangeFormat format, const QByteArray& content);
QByteArray WriteBank(ExchangeFormat format, const QuestionBank& bank, ExchangeReport& report);

// Gives each picture and attached file a bank carries inside itself its name among `files`
// (see ExtractedFiles) and points its question at that name.
void PlaceBankFiles(QuestionBank& bank, ExtractedFiles& files, ExchangeReport& report);

}  // namespace quilmar
