#pragma once

#include "exchange/ExchangeBank.h"

#include <QByteArray>

namespace quilmar {

// What the platform's XML format holds: every kind but range, pictures inside the file.
FormatReach MoodleXmlReach();

// Reads a "<quiz>" file. A document type declaration is refused outright, so no entity is
// ever expanded; an embedded picture above kMaxEmbeddedPictureBytes refuses the file. Faults
// name the element and its line.
BankRead ReadMoodleXml(const QByteArray& content);

// The bank as a "<quiz>" file in UTF-8, pictures embedded in base64.
QByteArray WriteMoodleXml(const QuestionBank& bank);

}  // namespace quilmar
