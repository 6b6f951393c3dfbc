/*
 * Maps a question's parameter line and notes to the boxes of the parameters dialog and back again.
 * Three tables drive both directions: caption keys read as plain text, radio-pair keys whose
 * values pick one of two buttons, and the text boxes in the order Done writes them.
 * ShowQuestionParameters reads each key with QuestionParamValue. StoreQuestionParameters writes
 * only non-empty values, as key=value;, in a fixed order. UnwritableQuestionParameter writes each
 * text box alone, reads it back by the file's rules, shows it and stores it again, and refuses the
 * first box whose result differs.
 */
#include "authoring/QuestionParametersForm.h"

#include "authoring/FieldReadBack.h"
#include "base/Cp1251.h"
#include "content/Markup.h"
#include "content/TestParameters.h"

#include <array>

namespace quilmar {
namespace {

struct CaptionKey {
    const char* englishKey;
    const char16_t* russianKey;
    // A pointer to a member, so one loop can read and write every caption box.
    QByteArray QuestionParameterFields::*box;
};

// In the order Done writes them.
const std::array<CaptionKey, 4> kCaptionKeys = {{
    {"true", u"истина", &QuestionParameterFields::trueCaption},
    {"false", u"ложь", &QuestionParameterFields::falseCaption},
    {"from", u"от", &QuestionParameterFields::fromCaption},
    {"to", u"до", &QuestionParameterFields::toCaption},
}};

struct PairKey {
    const char* englishKey;
    const char16_t* russianKey;
    PairChoice QuestionParameterFields::*pair;
    // The values written for the first and the second button.
    const char* firstValue;
    const char* secondValue;
    // The Russian words the language also accepts; none for the layout variant.
    const char16_t* firstSynonym;
    const char16_t* secondSynonym;
};

// The layout pair uses "1" and "2" and has no Russian synonyms; a null synonym makes isWord
// compare with the written word alone.
const PairKey kLayoutKey = {"type",  u"тип", &QuestionParameterFields::layout, "1", "2",
                            nullptr, nullptr};

// In the order Done writes them, after the captions.
const std::array<PairKey, 2> kSwitchKeys = {{
    {"register", u"регистр", &QuestionParameterFields::caseSensitive, "yes", "no", u"да", u"нет"},
    {"some", u"несколько", &QuestionParameterFields::severalAnswers, "yes", "no", u"да", u"нет"},
}};

struct TextBox {
    const char16_t* name;
    QByteArray QuestionParameterFields::*box;
};

// In the order Done writes them.
const std::array<TextBox, 8> kTextBoxes = {{
    {u"Прикрепленный файл любого формата", &QuestionParameterFields::attachedFile},
    {u"Прикрепленный текстовый или HTML-файл", &QuestionParameterFields::attachedTextFile},
    {u"Прикрепленный текст", &QuestionParameterFields::attachedText},
    {u"Заголовок для варианта «истина»", &QuestionParameterFields::trueCaption},
    {u"Заголовок для варианта «ложь»", &QuestionParameterFields::falseCaption},
    {u"Заголовок для начала диапазона", &QuestionParameterFields::fromCaption},
    {u"Заголовок для конца диапазона", &QuestionParameterFields::toCaption},
    {u"Примечание к вопросу", &QuestionParameterFields::notes},
}};

bool isWord(const QByteArray& value, const char* word, const char16_t* synonym) {
    return value == word || (synonym != nullptr && value == Cp1251(synonym));
}

PairChoice pairChoice(const QByteArray& params, const PairKey& key) {
    const QByteArray value = QuestionParamValue(params, key.englishKey, key.russianKey);
    if (isWord(value, key.firstValue, key.firstSynonym)) {
        return PairChoice::First;
    }
    if (isWord(value, key.secondValue, key.secondSynonym)) {
        return PairChoice::Second;
    }
    // A missing or unknown value gives Neither, so Done then writes nothing for that key.
    return PairChoice::Neither;
}

// Line breaks typed in a memo, as one line of the test writes them.
QByteArray storedLines(const QByteArray& typed) {
    return NormaliseSeparators(typed, "\r\n", "\\n", false, false);
}

void appendItem(QByteArray& params, const char* key, const QByteArray& value) {
    if (!value.isEmpty()) {
        // An empty value writes no key at all; key "to" with value "x" appends "to=x;".
        params += key + ('=' + value) + ';';
    }
}

void appendPair(QByteArray& params, const QuestionParameterFields& fields, const PairKey& key) {
    // Neither writes nothing, and the pair's key is left out.
    switch (fields.*key.pair) {
        case PairChoice::First:
            appendItem(params, key.englishKey, key.firstValue);
            break;
        case PairChoice::Second:
            appendItem(params, key.englishKey, key.secondValue);
            break;
        case PairChoice::Neither:
            break;
    }
}

}  // namespace

QuestionParameterFields ShowQuestionParameters(const QuestionOptions& options,
                                               const TextFileExists& textFileExists) {
    const QByteArray& params = options.params;
    QuestionParameterFields fields;
    fields.attachedFile = QuestionParamValue(params, "file", u"файл");
    const QByteArray text = QuestionParamValue(params, "text", u"текст");
    // An empty value, or a name that is not an existing file, goes to the text box with its "\n"
    // turned back into line breaks.
    if (!text.isEmpty() && textFileExists(text)) {
        fields.attachedTextFile = text;
    } else {
        fields.attachedText = ExpandLineBreaks(text);
    }
    for (const CaptionKey& key : kCaptionKeys) {
        fields.*key.box = QuestionParamValue(params, key.englishKey, key.russianKey);
    }
    fields.layout = pairChoice(params, kLayoutKey);
    for (const PairKey& key : kSwitchKeys) {
        fields.*key.pair = pairChoice(params, key);
    }
    fields.notes = ExpandLineBreaks(options.notes);
    return fields;
}

QuestionOptions StoreQuestionParameters(const QuestionParameterFields& fields) {
    QuestionOptions options;
    QByteArray& params = options.params;
    // Written order: file, text, type, the four captions, then the two switches.
    appendItem(params, "file", fields.attachedFile);
    const QByteArray text = storedLines(fields.attachedText);
    // The typed text wins; the file name is written only when the text box would store nothing.
    appendItem(params, "text", text.isEmpty() ? fields.attachedTextFile : text);
    appendPair(params, fields, kLayoutKey);
    for (const CaptionKey& key : kCaptionKeys) {
        appendItem(params, key.englishKey, fields.*key.box);
    }
    for (const PairKey& key : kSwitchKeys) {
        appendPair(params, fields, key);
    }
    options.notes = storedLines(fields.notes);
    return options;
}

std::optional<QString> UnwritableQuestionParameter(const QuestionParameterFields& fields,
                                                   const TextFileExists& textFileExists) {
    // The attached text wins over the text file, which is then not written at all.
    const bool textFileWritten = storedLines(fields.attachedText).isEmpty();
    for (const TextBox& box : kTextBoxes) {
        // When the attached text wins, the file box is never written, so it is not tested.
        if (box.box == &QuestionParameterFields::attachedTextFile && !textFileWritten) {
            continue;
        }
        // Each box is tested with every other box empty, so a value that leaks into another key
        // shows up as a changed parameter line.
        QuestionParameterFields alone;
        alone.*box.box = fields.*box.box;
        const QuestionOptions written = StoreQuestionParameters(alone);
        // The round trip is: written, read back as the file reads it, shown in the boxes, then
        // stored again; this must equal what was first written.
        const QuestionOptions shownAgain = StoreQuestionParameters(
            ShowQuestionParameters(ReadBackQuestionOptions(written), textFileExists));
        if (shownAgain == written) {
            continue;
        }
        // Notes have their own line, so they get their own reason; every other box is explained as
        // a parameter value.
        const QString reason = box.box == &QuestionParameterFields::notes
                                   ? NotesChangeReason(written.notes)
                                   : QuestionParameterChangeReason(alone.*box.box);
        return UnwritableFieldMessage(QString::fromUtf16(box.name), reason);
    }
    return std::nullopt;
}

QString AttachmentTypeLine(AttachmentBox box) {
    return box == AttachmentBox::AnyFile ? QStringLiteral("* Файлы всех форматов")
                                         : QStringLiteral("* Текстовые (.txt) и HTML (.htm) файлы");
}

}  // namespace quilmar
