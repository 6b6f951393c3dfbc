/*
 * Gives GoogleTest readable PrintTo overloads for QString, exchange notes and bank questions, so
 * failed expectations on these values show text instead of raw bytes.
 */
#pragma once

// Readable failure messages for the exchange tests' values.

#include "exchange/ExchangeBank.h"

#include <QString>

#include <ostream>

// The text is wrapped in quotes so that an empty or space-padded string stays visible in a failure
// message.
inline void PrintTo(const QString& text, std::ostream* out) {
    *out << '"' << text.toStdString() << '"';
}

namespace quilmar {

inline void PrintTo(const ExchangeNote& note, std::ostream* out) {
    *out << (note.position + QStringLiteral(": ") + note.reason).toStdString();
}

// Prints counts for the right flags, intervals, picture bytes and file bytes rather than their
// contents, so a long payload doesn't flood the message. The kind is printed as its integer value.
inline void PrintTo(const BankQuestion& question, std::ostream* out) {
    *out << static_cast<int>(question.kind) << ' ' << question.text.toStdString() << " ["
         << question.answers.join(u'|').toStdString() << "] right " << question.right.count(true)
         << " matches [" << question.matches.join(u'|').toStdString() << "] intervals "
         << question.intervals.size() << " fact " << question.factTrue << " case "
         << question.caseSensitive << " picture " << question.pictureName.toStdString() << ' '
         << question.pictureBytes.size() << " file " << question.attachedFileName.toStdString()
         << ' ' << question.attachedFileBytes.size();
}

}  // namespace quilmar
