/*
 * Holds what every answer form shares: the header label, the makers of line fields, memos, browse
 * buttons and labels, the row geometry and the key handling of the fields. fields() runs the
 * subclass's readFields with a fresh ByteForm and drops the whole result if any text could not be
 * converted exactly. showFields runs fillFields with showing_ set, so memo changes made by it emit
 * no edited(). Every field made here routes its keys through eventFilter, and resizeEvent places
 * the header before calling layoutControls, so a subclass is laid out again on every resize.
 */
#include "authoring/ui/TcEditFrame.h"

#include "base/Cp1251.h"
#include "widgets/PictureButton.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScopedValueRollback>

#include <limits>

namespace quilmar {
namespace {

constexpr int kHeaderTop = 4;
// Row tops step down from 24 by 24: row 4 starts at 24 + 4 * 24 = 120 and ends at 141, inside the
// frame's 145.
constexpr int kFirstRowTop = 24;
constexpr int kRowStep = 24;
constexpr int kRowHeight = 21;
constexpr int kLabelHeight = 17;

bool isEnterKey(int key) { return key == Qt::Key_Return || key == Qt::Key_Enter; }

}  // namespace

// The flag only ever goes from true to false, so one failed text spoils the whole read even if
// later ones convert; a failed text still yields an empty array, so the caller can fill every
// member.
QByteArray TcEditFrame::ByteForm::operator()(const QString& typed) {
    std::optional<QByteArray> bytes = ToCp1251Exact(typed);
    exact_ = exact_ && bytes.has_value();
    return bytes.value_or(QByteArray());
}

TcEditFrame::TcEditFrame(const ThemeFolder& theme, const QString& header, QWidget* parent)
    : QWidget(parent),
      theme_(theme),
      cLabelHeader_(addLabel(QStringLiteral("cLabelHeader"), header)) {
    setMinimumWidth(kDesignWidth);
    setFixedHeight(kFrameHeight);
    resize(kDesignWidth, kFrameHeight);
}

std::optional<FrameFields> TcEditFrame::fields() const {
    FrameFields result;
    // A new ByteForm for each call, so a failure in one read does not carry over to the next.
    ByteForm bytes;
    readFields(result, bytes);
    if (!bytes.exact()) {
        return std::nullopt;
    }
    return result;
}

void TcEditFrame::showFields(const FrameFields& fields) {
    // The rollback puts back the previous value when showFields returns, so a nested call does not
    // clear the flag early.
    const QScopedValueRollback showing(showing_, true);
    fillFields(fields);
}

// Forms without answer fields keep this default, so the dialog finds no field for any number.
QLineEdit* TcEditFrame::answerField(int /*number*/) const { return nullptr; }

QLineEdit* TcEditFrame::addLineField(const QString& objectName) {
    auto* field = new QLineEdit(this);
    field->setObjectName(objectName);
    // A test's answer line has no length limit; a shorter field would cut a loaded answer.
    field->setMaxLength(std::numeric_limits<int>::max());
    field->installEventFilter(this);
    // textEdited fires only for changes the user makes, not for setText, so line fields need no
    // showing_ check, unlike memos.
    connect(field, &QLineEdit::textEdited, this, &TcEditFrame::edited);
    return field;
}

QPlainTextEdit* TcEditFrame::addMemoField(const QString& objectName) {
    auto* memo = new QPlainTextEdit(this);
    memo->setObjectName(objectName);
    // Tab then moves to the next control instead of typing a tab into the answer.
    memo->setTabChangesFocus(true);
    memo->installEventFilter(this);
    // A memo tells no user change from a programmatic one.
    connect(memo, &QPlainTextEdit::textChanged, this, [this] {
        if (!showing_) {
            emit edited();
        }
    });
    return memo;
}

TPictureButton* TcEditFrame::addBrowseButton(const QString& objectName, int number) {
    auto* button = new TPictureButton(theme_, QStringLiteral("browse_m"), this);
    button->setObjectName(objectName);
    button->resize(kBrowseSize);
    // The number is captured by value, so each button keeps asking for its own field.
    connect(button, &TPictureButton::clicked, this,
            [this, number] { emit browseRequested(number); });
    return button;
}

QLabel* TcEditFrame::addLabel(const QString& objectName, const QString& text) {
    auto* label = new QLabel(text, this);
    label->setObjectName(objectName);
    label->setTextFormat(Qt::PlainText);
    return label;
}

QString TcEditFrame::numbered(const char* name, int row) {
    // For example numbered("cEditAnswer", 0) gives "cEditAnswer1".
    return QLatin1String(name) + QString::number(row + 1);
}

int TcEditFrame::rowTop(int row) { return kFirstRowTop + row * kRowStep; }

void TcEditFrame::placeInRow(QWidget& control, int left, int row, QSize size) {
    // Centres the control in the row's 21 pixels: a 17-high browse button in row 1 gets top 48 +
    // (21 - 17) / 2 = 50.
    control.setGeometry(left, rowTop(row) + (kRowHeight - size.height()) / 2, size.width(),
                        size.height());
}

void TcEditFrame::placeInRow(QWidget& control, int left, int row, int width) {
    placeInRow(control, left, row, QSize(width, kRowHeight));
}

bool TcEditFrame::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress) {
        return QWidget::eventFilter(watched, event);
    }
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key == Qt::Key_Escape) {
        // Taken here, so that it does not reach the window, which Esc would close.
        emit newQuestionRequested();
        return true;
    }
    // Only one-line fields store on Enter; in a memo the key passes on and breaks the line.
    if (isEnterKey(key) && qobject_cast<QLineEdit*>(watched) != nullptr) {
        emit storeRequested();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void TcEditFrame::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // At the design width of 857 the header is 857 - 16 = 841 wide.
    cLabelHeader_->setGeometry(kLeft, kHeaderTop, width() - 2 * kLeft, kLabelHeight);
    layoutControls();
}

}  // namespace quilmar
