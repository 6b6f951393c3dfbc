#pragma once

#include <QByteArray>
#include <QString>

#include <functional>
#include <optional>

namespace quilmar {

// A pair of radio buttons: the first ("Вариант 1", "Да") on, the second ("Вариант 2", "Нет")
// on, or neither.
enum class PairChoice { Neither, First, Second };

// What the question parameters dialog shows, as its boxes hold it (Windows-1251 bytes).
struct QuestionParameterFields {
    QByteArray attachedFile;      // any file
    QByteArray attachedTextFile;  // a text or HTML file
    QByteArray attachedText;      // the text itself, lines separated by CR LF
    PairChoice layout = PairChoice::Neither;
    QByteArray trueCaption;
    QByteArray falseCaption;
    QByteArray fromCaption;
    QByteArray toCaption;
    PairChoice caseSensitive = PairChoice::Neither;
    PairChoice severalAnswers = PairChoice::Neither;
    QByteArray notes;  // lines separated by CR LF

    bool operator==(const QuestionParameterFields&) const = default;
};

// A question's parameters ("{S}" line) and notes ("{N}" line).
struct QuestionOptions {
    QByteArray params;
    QByteArray notes;

    bool operator==(const QuestionOptions&) const = default;
};

// Whether an attached text's value names an existing file (relative names are the test
// folder's).
using TextFileExists = std::function<bool(const QByteArray& name)>;

// The boxes filled from a question's parameters and notes. Each key is read up to its ";" in
// both spellings, the Russian value winning when it is not empty. An attached text naming an
// existing file goes to the file box, any other to the text box with "\n" as line breaks.
// A radio pair shows the value it knows ("1"/"2"; "yes"/"no" or "да"/"нет") and neither for
// any other.
QuestionParameterFields ShowQuestionParameters(const QuestionOptions& options,
                                               const TextFileExists& textFileExists);

// Done: the parameters rebuilt in their fixed order from the boxes that are given, values as
// typed; the attached text wins over the attached text file. Line breaks of the text and the
// notes are written as "\n".
QuestionOptions StoreQuestionParameters(const QuestionParameterFields& fields);

// Done refuses the first box (in the order Done writes them) whose text the test file would
// read back as something else: each box is written alone, read back and shown, and must give
// the same parameters. The message names the box and says why; nothing when all read back.
std::optional<QString> UnwritableQuestionParameter(const QuestionParameterFields& fields,
                                                   const TextFileExists& textFileExists);

// The two attachment boxes that have a file picker, and the type line the picker shows.
enum class AttachmentBox { AnyFile, TextFile };
QString AttachmentTypeLine(AttachmentBox box);

}  // namespace quilmar
