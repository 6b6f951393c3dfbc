/*
 * Builds the answer rows shared by the single-choice, multiple-choice and order frames: for each
 * of kMaxAnswers rows a line field and a browse button, with a mark before the field unless the
 * frame has no marks. fillFields and readFields move the texts and marks between the controls and
 * FrameFields, decoding with FromCp1251 on the way in and encoding through the ByteForm given on
 * the way out. layoutControls places the rows across the frame's current width, and markClicked
 * applies the frame's mark rule and then raises edited.
 */
#include "authoring/ui/TcAnswerRowsFrame.h"

#include "authoring/ui/TcFrameMark.h"
#include "base/Cp1251.h"
#include "widgets/PictureButton.h"

#include <QLineEdit>

namespace quilmar {
namespace {

// One-of-five rows show radio buttons and independent rows show check boxes.
QString markPicture(bool oneOfFive) {
    return oneOfFive ? QStringLiteral("radiobutton") : QStringLiteral("checkbox");
}

}  // namespace

TcAnswerRowsFrame::TcAnswerRowsFrame(const ThemeFolder& theme, const QString& header,
                                     RowMarks marks, QWidget* parent)
    : TcEditFrame(theme, header, parent), marks_(marks) {
    const bool oneOfFive = marks == RowMarks::OneOfFive;
    for (int row = 0; row < kMaxAnswers; ++row) {
        AnswerRow& answerRow = rows_[row];
        // With RowMarks::None the mark stays null, which fillFields, readFields and layoutControls
        // each check before touching it.
        if (marks != RowMarks::None) {
            answerRow.mark = new TcFrameMark(theme, markPicture(oneOfFive), QString(), this);
            answerRow.mark->setObjectName(
                numbered(oneOfFive ? "cImageRadioAnswer" : "cImageCheckAnswer", row));
            answerRow.mark->setAccessibleName(QStringLiteral("Ответ %1 верный").arg(row + 1));
            connect(answerRow.mark, &TPictureCheck::clicked, this,
                    [this, row] { markClicked(row); });
        }
        answerRow.field = addLineField(numbered("cEditAnswer", row));
        answerRow.field->setAccessibleName(QStringLiteral("Ответ %1").arg(row + 1));
        // The browse button gets the one-based answer number, the same number the accessible names
        // show.
        answerRow.browse = addBrowseButton(numbered("cImageBrowseAnswer", row), row + 1);
    }
}

QLineEdit* TcAnswerRowsFrame::answerField(int number) const {
    // number is one-based: 1 gives the first row's field, while 0 or anything above kMaxAnswers
    // gives null.
    return number >= 1 && number <= kMaxAnswers ? rows_[number - 1].field : nullptr;
}

void TcAnswerRowsFrame::fillFields(const FrameFields& fields) {
    for (int row = 0; row < kMaxAnswers; ++row) {
        rows_[row].field->setText(FromCp1251(fields.answers[row]));
        if (rows_[row].mark != nullptr) {
            rows_[row].mark->setOn(fields.marks[row]);
        }
    }
}

void TcAnswerRowsFrame::readFields(FrameFields& fields, ByteForm& bytes) const {
    for (int row = 0; row < kMaxAnswers; ++row) {
        fields.answers[row] = bytes(rows_[row].field->text());
        // A row without a mark always reads as not marked.
        fields.marks[row] = rows_[row].mark != nullptr && rows_[row].mark->isOn();
    }
}

void TcAnswerRowsFrame::layoutControls() {
    // With marks, the fields start after the mark column; every field stretches to kGap short of
    // the browse button, which stays kBrowseFromRight from the right edge at any width.
    const int fieldLeft = marks_ == RowMarks::None ? kLeft : kLeft + kMarkSize.width() + kGap;
    const int browseLeft = width() - kBrowseFromRight;
    for (int row = 0; row < kMaxAnswers; ++row) {
        if (rows_[row].mark != nullptr) {
            placeInRow(*rows_[row].mark, kLeft, row, kMarkSize);
        }
        placeInRow(*rows_[row].field, fieldLeft, row, browseLeft - kGap - fieldLeft);
        placeInRow(*rows_[row].browse, browseLeft, row, kBrowseSize);
    }
}

void TcAnswerRowsFrame::markClicked(int row) {
    TcFrameMark& clicked = *rows_[row].mark;
    if (marks_ == RowMarks::Independent) {
        clicked.setOn(!clicked.isOn());
    } else {
        // Only one-of-five frames get here, since a frame without marks has nothing to click: the
        // clicked mark goes on and all others go off, so clicking the mark that is already on
        // leaves it on.
        for (const AnswerRow& other : rows_) {
            other.mark->setOn(other.mark == &clicked);
        }
        // The author types the right answer next.
        rows_[row].field->setFocus();
        rows_[row].field->setCursorPosition(0);
    }
    emit edited();
}

TcFrameEditSingle::TcFrameEditSingle(const ThemeFolder& theme, QWidget* parent)
    : TcAnswerRowsFrame(theme,
                        QStringLiteral("Варианты ответов (установите отметку напротив верного):"),
                        RowMarks::OneOfFive, parent) {}

TcFrameEditMultiple::TcFrameEditMultiple(const ThemeFolder& theme, QWidget* parent)
    : TcAnswerRowsFrame(theme,
                        QStringLiteral("Варианты ответов (установите отметки напротив верных):"),
                        RowMarks::Independent, parent) {}

// No marks: the rows hold only the answers, in the order they are to be given.
TcFrameEditOrder::TcFrameEditOrder(const ThemeFolder& theme, QWidget* parent)
    : TcAnswerRowsFrame(theme, QStringLiteral("Последовательность ответов (в нужном порядке):"),
                        RowMarks::None, parent) {}

}  // namespace quilmar
