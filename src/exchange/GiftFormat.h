#pragma once

#include "exchange/ExchangeBank.h"

#include <QByteArray>

namespace quilmar {

// What the GIFT text format holds: no ordering, no letter-case option, no pictures.
FormatReach GiftReach();

// Reads a GIFT file (UTF-8). A fault in the file refuses it whole, naming the line;
// questions and parts the test cannot hold (essays, descriptions, feedback, partial weights)
// are left out and reported.
BankRead ReadGift(const QByteArray& content);

// The bank as a GIFT file in UTF-8, one question a line; the group becomes the category.
// A text that GIFT would read otherwise however it is escaped is altered and reported.
QByteArray WriteGift(const QuestionBank& bank, ExchangeReport& report);

}  // namespace quilmar
