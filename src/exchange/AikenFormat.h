#pragma once

#include "exchange/ExchangeBank.h"

#include <QByteArray>

namespace quilmar {

// Aiken holds single-choice questions only, one line of text each.
FormatReach AikenReach();

// Reads an Aiken file (UTF-8): a question line, options "A." or "A)", then "ANSWER: X". A
// fault refuses the file, naming the line.
BankRead ReadAiken(const QByteArray& content);

// The bank's single-choice questions as an Aiken file; line breaks in a text become blanks,
// reported.
QByteArray WriteAiken(const QuestionBank& bank, ExchangeReport& report);

}  // namespace quilmar
