#pragma once

#include "content/TestSlot.h"

#include <QByteArray>
#include <QByteArrayList>
#include <QString>

#include <array>
#include <functional>

namespace quilmar {

// The time limit as a test writes it: "hh:nn", or "hh:nn:ss" when the seconds are not zero.
QByteArray FormatTimeLimit(qint32 seconds);

// The markup the form-based editors write for a slot: the title in brackets, an empty line,
// the program's own Version, each other header value that is set, then every question with
// its picture, parameters, notes and the answers that are not empty.
QByteArrayList CanonicalTestLines(const TestSlot& slot, const QByteArray& title);

// A question's answer slots as its file gives them back: only the answers that are not empty
// are written, so they return from the first slot on and the rest are empty.
std::array<QByteArray, kMaxAnswers> WrittenAnswers(
    const std::array<QByteArray, kMaxAnswers>& answers);

// Writes CanonicalTestLines as a text test, replacing the target atomically;
// progress(questionsWritten) is told after each question. False with the system's reason
// on failure, the old file untouched.
bool WriteSlotAsTest(const TestSlot& slot, const QByteArray& title, const QString& path,
                     const std::function<void(int questionsWritten)>& progress, QString* errorText);

}  // namespace quilmar
