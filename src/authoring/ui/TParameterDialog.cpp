#include "authoring/ui/TParameterDialog.h"

#include "base/Cp1251.h"
#include "widgets/PictureButton.h"
#include "widgets/Theme.h"
#include "widgets/WindowPlacement.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>

namespace quilmar {
namespace {

// The parameter dialogs are green whatever the theme: their strip and lines mark them as
// the editors' settings.
constexpr QColor kGreen(64, 140, 60);
constexpr QColor kStripText(255, 255, 255);
constexpr int kStripHeight = 24;
constexpr int kMargin = 8;
// Sized here: the windows exist before the theme that draws their buttons is applied.
constexpr QSize kButtonSize(100, 25);

void paintGreen(QWidget* widget) {
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Window, kGreen);
    palette.setColor(QPalette::WindowText, kStripText);
    widget->setPalette(palette);
    widget->setAutoFillBackground(true);
}

}  // namespace

TParameterDialog::TParameterDialog(TTheme& theme, const QString& caption, const QString& title,
                                   int clientWidth, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint),
      theme_(theme) {
    setWindowTitle(caption);
    setModal(true);
    // The height follows from the controls, once the buttons are placed.
    setFixedWidth(clientWidth);
    createTitleStrip(title);
    theme.registerWindow(this);
}

const ThemeFolder& TParameterDialog::folder() const { return theme_.folder(); }

void TParameterDialog::createTitleStrip(const QString& title) {
    auto* strip = new QWidget(this);
    strip->setObjectName(QStringLiteral("cPanelTop"));
    strip->setGeometry(0, 0, width(), kStripHeight);
    paintGreen(strip);
    auto* label = new QLabel(title, strip);
    label->setObjectName(QStringLiteral("cLabelTop"));
    label->setGeometry(kMargin, 0, width() - 2 * kMargin, kStripHeight);
    makeBold(*label);
}

void TParameterDialog::makeBold(QLabel& label) {
    QFont bold = label.font();
    bold.setBold(true);
    label.setFont(bold);
}

QLabel* TParameterDialog::addLabel(const char* objectName, const QString& text,
                                   const QRect& geometry) {
    auto* label = new QLabel(text, this);
    label->setObjectName(QString::fromLatin1(objectName));
    label->setGeometry(geometry);
    return label;
}

QLabel* TParameterDialog::addNote(const char* objectName, const QString& text,
                                  const QRect& geometry) {
    QLabel* note = addLabel(objectName, text, geometry);
    note->setWordWrap(true);
    note->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    return note;
}

QLineEdit* TParameterDialog::addLineEdit(const char* objectName, const QRect& geometry,
                                         int maxLength) {
    auto* box = new QLineEdit(this);
    box->setObjectName(QString::fromLatin1(objectName));
    box->setGeometry(geometry);
    if (maxLength > 0) {
        box->setMaxLength(maxLength);
    }
    SetThemeRole(box, ThemeRole::TextBox);
    return box;
}

QPlainTextEdit* TParameterDialog::addMemo(const char* objectName, const QRect& geometry) {
    auto* memo = new QPlainTextEdit(this);
    memo->setObjectName(QString::fromLatin1(objectName));
    memo->setGeometry(geometry);
    memo->setTabChangesFocus(true);
    memo->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    SetThemeRole(memo, ThemeRole::TextBox);
    return memo;
}

void TParameterDialog::addSectionLine(const char* objectName, int top) {
    auto* line = new QWidget(this);
    line->setObjectName(QString::fromLatin1(objectName));
    line->setGeometry(kMargin, top, width() - 2 * kMargin, 1);
    paintGreen(line);
}

void TParameterDialog::addButtons(int top) {
    auto* doneButton = new TPictureButton(folder(), QStringLiteral("done_s"), this);
    doneButton->setObjectName(QStringLiteral("cImageDone"));
    doneButton->setGeometry(QRect(QPoint(kMargin, top), kButtonSize));
    connect(doneButton, &TPictureButton::clicked, this, &TParameterDialog::doneClicked);
    auto* cancelButton = new TPictureButton(folder(), QStringLiteral("cansel_s"), this);
    cancelButton->setObjectName(QStringLiteral("cImageCancel"));
    cancelButton->setGeometry(
        QRect(QPoint(width() - kMargin - kButtonSize.width(), top), kButtonSize));
    connect(cancelButton, &TPictureButton::clicked, this, &TParameterDialog::cancelClicked);
    setFixedHeight(top + kButtonSize.height() + kMargin);
}

QByteArray TParameterDialog::memoText(const QPlainTextEdit& memo) {
    QString text = memo.toPlainText();
    text.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    return ToCp1251(text);
}

void TParameterDialog::showMemoText(QPlainTextEdit& memo, const QByteArray& text) {
    QString shown = FromCp1251(text);
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    memo.setPlainText(shown);
}

QByteArray TParameterDialog::boxText(const QLineEdit& box) { return ToCp1251(box.text()); }

// Enter reaches the window only from the one-line boxes: the memos take it as a new line.
void TParameterDialog::keyPressEvent(QKeyEvent* event) {
    const bool plain =
        event->modifiers() == Qt::NoModifier || event->modifiers() == Qt::KeypadModifier;
    if (plain && (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)) {
        doneClicked();
        return;
    }
    if (plain && event->key() == Qt::Key_Escape) {
        cancelClicked();
        return;
    }
    QDialog::keyPressEvent(event);
}

// A dialog selects the whole text of the box it focuses as it opens; the subclass then puts
// the focus and the caret where typing starts.
void TParameterDialog::setVisible(bool visible) {
    QDialog::setVisible(visible);
    if (visible) {
        focusFirstBox();
    }
}

void TParameterDialog::showEvent(QShowEvent* event) {
    // Qt's own dialog placement guesses a window frame when no window is on screen; the
    // shared rule measures the owner instead.
    CentreWindow(*this, parentWidget());
    QDialog::showEvent(event);
}

}  // namespace quilmar
