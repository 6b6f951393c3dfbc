#pragma once

#include "authoring/QuestionForms.h"

#include <QString>
#include <QWidget>

#include <optional>

class QLabel;
class QLineEdit;
class QPlainTextEdit;

namespace quilmar {

class TPictureButton;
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
    void showFields(const FrameFields& fields);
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
    // Turns the typed texts into the test's byte form and remembers whether every one of them
    // could be held.
    class ByteForm {
    public:
        QByteArray operator()(const QString& typed);
        bool exact() const { return exact_; }

    private:
        bool exact_ = true;
    };

    TcEditFrame(const ThemeFolder& theme, const QString& header, QWidget* parent);

    virtual void fillFields(const FrameFields& fields) = 0;
    virtual void readFields(FrameFields& fields, ByteForm& bytes) const = 0;
    // Places the controls for the frame's width.
    virtual void layoutControls() = 0;

    // A one-line field: Enter stores the form, Esc starts a new question.
    QLineEdit* addLineField(const QString& objectName);
    // A field of several lines: Esc starts a new question, Enter breaks the line.
    QPlainTextEdit* addMemoField(const QString& objectName);
    // Asks for the answer text dialog of field `number`.
    TPictureButton* addBrowseButton(const QString& objectName, int number);
    QLabel* addLabel(const QString& objectName, const QString& text);
    // The object name of a control of row 0 to 4: the name and the row's number, 1 to 5.
    static QString numbered(const char* name, int row);

    // Rows 0 to 4 below the header, and a control placed in a row's middle.
    static int rowTop(int row);
    static void placeInRow(QWidget& control, int left, int row, QSize size);
    static void placeInRow(QWidget& control, int left, int row, int width);

    QLabel& header() const { return *cLabelHeader_; }

    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

    const ThemeFolder& theme_;

    static constexpr int kLeft = 8;
    static constexpr int kGap = 7;
    static constexpr int kBrowseFromRight = 33;  // a right-hand browse button's left edge
    static constexpr QSize kBrowseSize{25, 17};
    static constexpr QSize kMarkSize{13, 13};

private:
    QLabel* cLabelHeader_;
    bool showing_ = false;
};

}  // namespace quilmar
