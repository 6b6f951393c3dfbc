#pragma once

#include "authoring/QuestionParametersForm.h"
#include "content/TestSlot.h"

#include <QByteArray>
#include <QString>

#include <optional>

namespace quilmar {

// The form-based editors write what the author typed as markup lines, and some texts would
// come back from the file as something else: "//" starts a comment, a line may begin with a
// tag, a parameter's value is trimmed, ends at ";" and may hold another key. Such a field is
// refused with the reason, never changed: each field is written into a test of its own, read
// back as the loader reads a test and written again, and must give the same lines and the same
// fields.

// The slot as its canonical text reads back from the file.
TestSlot ReadBackFromFile(const TestSlot& slot);
// Whether the slot's canonical text reads back into the same questions (their answers as the
// file holds them, the empty ones left out) and writes the same canonical text again.
bool ReadsBackAsWritten(const TestSlot& slot);

// The places of a question block a field is written into.
enum class BlockField { QuestionLine, Picture, Answer };
// Why the file would read the value back otherwise there, or nothing when it reads back.
std::optional<QString> BlockFieldChange(BlockField field, const QByteArray& value);

// The test parameters typed as text.
enum class TextTestParameter { Group, Description };
std::optional<QString> TestParameterChange(TextTestParameter parameter, const QByteArray& value);

// A question's parameters and notes as the file reads them back.
QuestionOptions ReadBackQuestionOptions(const QuestionOptions& options);
// Why a value written after "key=" and before ";" on the question's parameter line would come
// back otherwise (it having been found not to read back).
QString QuestionParameterChangeReason(const QByteArray& value);
// Why the question's notes line would come back otherwise.
QString NotesChangeReason(const QByteArray& value);

// What a form says when it refuses a field: the field by the name the form shows, and why.
QString UnwritableFieldMessage(const QString& field, const QString& reason);

}  // namespace quilmar
