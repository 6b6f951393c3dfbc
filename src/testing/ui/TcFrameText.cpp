/*
 * Shows an attached or full question text over the question frames. Plain text goes in a read-only
 * editor and an HTML page in a browser; both cover the same area below a header with size buttons,
 * a size caption and a close button. showText fills one viewer, hides the other and opens the
 * frame, and closeText closes it, saves the settings and emits closed. The size moves along four
 * fixed steps kept in the settings' FontSizeAttach, and both viewers always carry it.
 */
#include "testing/ui/TcFrameText.h"

#include "base/Cp1251.h"
#include "base/FileIo.h"
#include "settings/AppSettings.h"
#include "testing/ui/FontFitting.h"
#include "testing/ui/TClickLabel.h"
#include "testing/ui/TLocalTextBrowser.h"
#include "testing/ui/TcQuestionFrame.h"
#include "widgets/PictureButton.h"
#include "widgets/Theme.h"
#include "widgets/ThemeFolder.h"

#include <QApplication>
#include <QFileInfo>
#include <QFrame>
#include <QKeyEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QStringDecoder>
#include <QTextDocument>

#include <array>
#include <utility>

namespace quilmar {
namespace {

struct FontSizeStep {
    int pointSize;
    const char16_t* caption;
};

// Ordered from small to large, so a step of +1 or -1 moves to the next larger or smaller size.
constexpr std::array<FontSizeStep, 4> kFontSizeSteps{{
    {8, u"Размер шрифта: мелкий"},
    {10, u"Размер шрифта: обычный"},
    {12, u"Размер шрифта: крупный"},
    {14, u"Размер шрифта: очень крупный"},
}};
// Shown for a stored size that is none of the four; it is also the setting's usual value.
constexpr int kUsualStep = 1;

constexpr int kHeaderTop = 8;
constexpr int kHeaderHeight = 33;
constexpr int kSizeButtonSide = 32;
constexpr int kPlusLeft = 16;
constexpr int kMinusLeft = 64;
constexpr int kCaptionLeft = 112;
constexpr int kCaptionWidth = 665;
constexpr int kCloseWidth = 57;
constexpr int kCloseRightMargin = 16;
constexpr int kHeaderLineTop = 50;
constexpr int kViewerTop = 51;
// Keeps the text off the viewers' borders.
constexpr int kTextMargin = 8;

// Changes only the point size and keeps family and weight, so Arial 16 bold becomes Arial 10 bold.
void setPointSize(QWidget& widget, int pointSize) {
    QFont font = widget.font();
    font.setPointSize(pointSize);
    widget.setFont(font);
}

QFrame* makeLine(QWidget* parent) {
    auto* line = new QFrame(parent);
    SetThemeRole(line, ThemeRole::Line);
    line->setAutoFillBackground(true);
    return line;
}

TClickLabel* makeSizeButton(QWidget* parent, const char* objectName, int left,
                            const QString& spokenName) {
    auto* button = new TClickLabel(parent);
    button->setObjectName(QString::fromLatin1(objectName));
    button->makeButton(spokenName);
    button->setGeometry(left, kHeaderTop, kSizeButtonSide, kSizeButtonSide);
    button->setCursor(Qt::PointingHandCursor);
    return button;
}

// Reads at most kMaxTextBytes; a read that gives no bytes yields an empty array, which leaves the
// viewer empty.
QByteArray fileBytes(const QString& path) {
    return ReadWholeFile(path, TcFrameText::kMaxTextBytes).bytes.value_or(QByteArray());
}

// A page that names its encoding (or starts with a byte order mark) is read in it; any other
// page is a Windows-1251 text like every text of the tests.
QString htmlText(const QByteArray& bytes) {
    QStringDecoder decoder = QStringDecoder::decoderForHtml(bytes);
    // An invalid decoder, or bytes that do not decode cleanly in the found encoding, fall back to
    // reading the whole page as Windows-1251.
    if (decoder.isValid()) {
        QString text = decoder.decode(bytes);
        if (!decoder.hasError()) {
            return text;
        }
    }
    return FromCp1251(bytes);
}

}  // namespace

// Order matters: the viewers must exist before the font size is applied, and layoutControls needs
// the header's close button and lines. The viewers start disabled because the frame starts closed.
TcFrameText::TcFrameText(const ThemeFolder& folder, const TTheme& theme, AppSettings& settings,
                         std::function<void()> saveSettings, QWidget* parent)
    : QWidget(parent), theme_(theme), settings_(settings), saveSettings_(std::move(saveSettings)) {
    resize(TcQuestionFrame::kDesignWidth, TcQuestionFrame::kDesignHeight);
    buildHeader(folder);
    buildViewers();
    setViewersEnabled(false);
    applyFontSizeSetting();
    layoutControls();
    // A closed frame lies behind the question frames; hidden, its controls stay out of the
    // keyboard's and assistive technology's way too.
    hide();
}

void TcFrameText::buildHeader(const ThemeFolder& folder) {
    cImageFontSizePlus_ =
        makeSizeButton(this, "cImageFontSizePlus", kPlusLeft, QStringLiteral("Крупнее шрифт"));
    cImageFontSizeMinus_ =
        makeSizeButton(this, "cImageFontSizeMinus", kMinusLeft, QStringLiteral("Мельче шрифт"));
    const auto showSizePictures = [this, &folder] {
        cImageFontSizePlus_->setPixmap(folder.picture(QStringLiteral("fsizeplus.png")));
        cImageFontSizeMinus_->setPixmap(folder.picture(QStringLiteral("fsizeminus.png")));
    };
    showSizePictures();
    FollowThemeChanges(folder, *this, showSizePictures);
    // At either end of the steps a click does nothing.
    connect(cImageFontSizePlus_, &TClickLabel::clicked, this, [this] { stepFontSize(+1); });
    connect(cImageFontSizeMinus_, &TClickLabel::clicked, this, [this] { stepFontSize(-1); });

    cLabelFontSize_ = new QLabel(this);
    cLabelFontSize_->setObjectName(QStringLiteral("cLabelFontSize"));
    cLabelFontSize_->setGeometry(kCaptionLeft, kHeaderTop, kCaptionWidth, kHeaderHeight);
    cLabelFontSize_->setFont(QFont(QStringLiteral("Arial"), 16, QFont::Bold));
    cLabelFontSize_->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);

    cImageClose_ = new TPictureButton(folder, QStringLiteral("canceltext"), this, true);
    cImageClose_->setObjectName(QStringLiteral("cImageClose"));
    connect(cImageClose_, &TPictureButton::clicked, this, &TcFrameText::closeText);

    topLine_ = makeLine(this);
    headerLine_ = makeLine(this);
}

// Only the plain viewer gets the event filter, so Escape closes the frame from there alone; the
// HTML viewer starts hidden.
void TcFrameText::buildViewers() {
    cRichEditText_ = new QPlainTextEdit(this);
    cRichEditText_->setObjectName(QStringLiteral("cRichEditText"));
    cRichEditText_->setAccessibleName(QStringLiteral("Прикреплённый текст"));
    cRichEditText_->setReadOnly(true);
    cRichEditText_->setFont(QFont(QStringLiteral("Arial"), 16, QFont::Bold));
    cRichEditText_->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    cRichEditText_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    cRichEditText_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    cRichEditText_->document()->setDocumentMargin(kTextMargin);
    SetThemeRole(cRichEditText_, ThemeRole::TextBox);
    cRichEditText_->installEventFilter(this);

    cHTMLViewerText_ = new TLocalTextBrowser(this);
    cHTMLViewerText_->setObjectName(QStringLiteral("cHTMLViewerText"));
    cHTMLViewerText_->setAccessibleName(QStringLiteral("Прикреплённый текст"));
    cHTMLViewerText_->setFont(QFont(QStringLiteral("Arial"), 10));
    cHTMLViewerText_->document()->setDocumentMargin(kTextMargin);
    cHTMLViewerText_->hide();
}

// Fills the viewer for the kind, then opens the frame; open_ decides the background painting and
// the result of hasPlainTextFocus. Example: kind Txt decodes the path from Windows-1251, reads the
// file and shows its text in the plain viewer, which then takes focus.
void TcFrameText::showText(const QByteArray& pathOrText, TextAttachmentKind kind) {
    switch (kind) {
        case TextAttachmentKind::None:
            showPlainText(LabelText(pathOrText));
            break;
        case TextAttachmentKind::Txt:
            showPlainText(LabelText(fileBytes(FromCp1251(pathOrText))));
            break;
        case TextAttachmentKind::Htm:
            showHtmlFile(FromCp1251(pathOrText));
            break;
    }
    open_ = true;
    setViewersEnabled(true);
    show();
    raise();
    // Focus only reaches a shown viewer, and the keys for the text must land there.
    (kind == TextAttachmentKind::Htm ? static_cast<QWidget*>(cHTMLViewerText_)
                                     : static_cast<QWidget*>(cRichEditText_))
        ->setFocus();
    update();
}

void TcFrameText::showPlainText(const QString& text) {
    cRichEditText_->setPlainText(text);
    cHTMLViewerText_->hide();
    cRichEditText_->show();
}

void TcFrameText::showHtmlFile(const QString& path) {
    // The browser gets the page's own folder before it gets the HTML.
    cHTMLViewerText_->setBaseFolder(QFileInfo(path).absolutePath());
    cHTMLViewerText_->setHtml(htmlText(fileBytes(path)));
    cRichEditText_->hide();
    cHTMLViewerText_->show();
}

// Mirrors showText by disabling the viewers and lowering and hiding the frame. It saves the
// settings on every close, which keeps a size chosen while the frame was open, and emits closed
// last.
void TcFrameText::closeText() {
    open_ = false;
    setViewersEnabled(false);
    lower();
    hide();
    update();
    saveSettings_();
    emit closed();
}

// True only while open and focus is on the plain viewer or a child of it, such as its viewport;
// focus in the HTML viewer gives false.
bool TcFrameText::hasPlainTextFocus() const {
    const QWidget* focus = QApplication::focusWidget();
    return open_ && focus != nullptr &&
           (focus == cRichEditText_ || cRichEditText_->isAncestorOf(focus));
}

void TcFrameText::setViewersEnabled(bool enabled) {
    cRichEditText_->setEnabled(enabled);
    cHTMLViewerText_->setEnabled(enabled);
}

void TcFrameText::applyFontSizeSetting() { showFontSize(shownStepIndex()); }

// Looks up the stored FontSizeAttach among the steps; a stored 11 matches none, so it gives step
// 1, shown as 10 points.
int TcFrameText::shownStepIndex() const {
    for (int index = 0; index < static_cast<int>(kFontSizeSteps.size()); ++index) {
        if (kFontSizeSteps[index].pointSize == settings_.FontSizeAttach) {
            return index;
        }
    }
    return kUsualStep;
}

// Moves from the shown step and ignores a move past either end. At 14 points (index 3), +1 gives 4
// and nothing changes; from a stored 11, +1 gives index 2 and stores 12. The setting changes only
// in memory here, and closeText saves it.
void TcFrameText::stepFontSize(int steps) {
    const int index = shownStepIndex() + steps;
    if (index < 0 || index >= static_cast<int>(kFontSizeSteps.size())) {
        return;
    }
    settings_.FontSizeAttach = kFontSizeSteps[index].pointSize;
    showFontSize(index);
}

// stepIndex stays within 0 to 3, because shownStepIndex returns only a found index or 1 and
// stepFontSize checks its range.
void TcFrameText::showFontSize(int stepIndex) {
    const FontSizeStep& step = kFontSizeSteps[stepIndex];
    cLabelFontSize_->setText(QString::fromUtf16(step.caption));
    setPointSize(*cRichEditText_, step.pointSize);
    // The viewer's default font is the page's: the page is laid out again in the new size.
    setPointSize(*cHTMLViewerText_, step.pointSize);
}

// Places the parts that depend on size: the close button 16 pixels from the right edge, both rules
// across the full width at tops 0 and 50, and both viewers over everything from 51 down.
void TcFrameText::layoutControls() {
    const int width = this->width();
    cImageClose_->setGeometry(width - kCloseWidth - kCloseRightMargin, kHeaderTop, kCloseWidth,
                              kHeaderHeight);
    topLine_->setGeometry(0, 0, width, 1);
    headerLine_->setGeometry(0, kHeaderLineTop, width, 1);
    const QRect viewerArea(0, kViewerTop, width, height() - kViewerTop);
    cRichEditText_->setGeometry(viewerArea);
    cHTMLViewerText_->setGeometry(viewerArea);
}

// The background picture shows only while the frame is open; when closed, only the theme's colour
// is filled.
void TcFrameText::paintEvent(QPaintEvent* event) {
    QWidget::paintEvent(event);
    QPainter painter(this);
    PaintFrameBackground(painter, rect(), theme_, open_);
}

void TcFrameText::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    layoutControls();
}

// Escape in the plain viewer closes the frame and is consumed, so it does not reach the window;
// every other event passes on.
bool TcFrameText::eventFilter(QObject* watched, QEvent* event) {
    if (watched == cRichEditText_ && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
        closeText();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

}  // namespace quilmar
