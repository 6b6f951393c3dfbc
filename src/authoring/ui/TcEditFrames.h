#pragma once

#include "authoring/QuestionForms.h"

#include <QWidget>

#include <optional>

class QLineEdit;

namespace quilmar {

class ThemeFolder;

// The answer form of one layout. The editor stacks the six forms and enables only the one of
// the question's kind; they all show and give their content as plain field values.
class TcEditFrame : public QWidget {
    Q_OBJECT

public:
    static constexpr int kFrameHeight = 145;
    static constexpr int kDesignWidth = 857;

    // The form's content in the test's byte form; nothing when a field holds a character a
    // test file cannot hold (the editor then refuses to store).
    std::optional<FrameFields> fields() const;
    // Fills the form; the members that are not this form's are ignored. Nothing counts as
    // edited by it.
    virtual void showFields(const FrameFields& fields) = 0;
    // Every field empty, every mark off.
    void clearFrame() { showFields(FrameFields{}); }

    // The answer text field N as the answer text dialog addresses it: 1 to 5 the answer
    // fields, 6 to 10 the right-hand fields of the matching form; nullptr when this form has
    // no such field.
    virtual QLineEdit* answerField(int number) const;

signals:
    // A field or a mark was changed by the user.
    void edited();
    // Enter in a one-line field: the editor stores the form.
    void storeRequested();
    // Esc in any field: the editor starts a new question.
    void newQuestionRequested();
    // A browse button: the answer text dialog for field N (numbered as answerField).
    void browseRequested(int number);

protected:
    TcEditFrame(const ThemeFolder& theme, QWidget* parent);

    // The form's content as typed; fields() converts and checks it.
    struct TypedFields;
    virtual void readFields(TypedFields& typed) const = 0;

    const ThemeFolder& theme_;
};

class TcFrameEditSingle;    // five radio marks, five answers with browse buttons
class TcFrameEditMultiple;  // five check marks, five answers with browse buttons
class TcFrameEditInput;     // one memo; header per kind (setHeader), footnote
class TcFrameEditOrder;     // five answers with browse buttons
class TcFrameEditMatch;     // five left and five right fields, "=" between, browse buttons
class TcFrameEditFact;      // the "true" and "false" marks with their labels

}  // namespace quilmar
