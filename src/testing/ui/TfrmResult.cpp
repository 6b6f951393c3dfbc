/*
 * Turns a finished run's figures into what the result and report windows show, and runs the result
 * window. MakeFinishedRun copies the figures, works out the percent, the mark and the mark line
 * from the settings, and stamps the moment. TfrmResult has a fixed size: four rows, each a
 * caption, a dotted leader and a bold value, then the mark's picture and header to the right and
 * three buttons below. showRun puts the window on top, fills in the mark and the figures, lays the
 * rows out for whether a mark is shown, and writes the text report to the log folder when the Log
 * setting is on. At most one log failure is shown per window.
 */
#include "testing/ui/TfrmResult.h"

#include "base/ClockText.h"
#include "base/Cp1251.h"
#include "settings/AppContext.h"
#include "testing/ui/TestRunNavigator.h"
#include "widgets/PictureButton.h"
#include "widgets/PromptService.h"
#include "widgets/Theme.h"
#include "widgets/ThemeFolder.h"
#include "widgets/WindowPlacement.h"

#include <QFile>
#include <QLabel>

#include <filesystem>
#include <optional>
#include <system_error>

namespace quilmar {
namespace {

constexpr QSize kClientSize(337, 209);
constexpr int kRowCount = 4;
// The rows stand at y 72, 94, 116 and 138, each 18 pixels tall.
constexpr int kFirstRowTop = 72;
constexpr int kRowStep = 22;
constexpr int kRowHeight = 18;
constexpr int kCaptionLeft = 8;
constexpr int kLeaderGap = 2;
constexpr int kValueGap = 4;
// The mark header is a 20-pixel band laid over the top of the 113x89 mark picture, one pixel
// lower.
constexpr QRect kMarkPicture(216, 72, 113, 89);
constexpr QRect kMarkHeader(216, 73, 113, 20);
constexpr int kMarkHeaderPointSize = 13;
constexpr QSize kButtonSize(100, 25);
constexpr int kButtonTop = 176;
// The buttons are 100 pixels wide, so the gaps between them are 10 and 11 pixels.
constexpr std::array<int, 3> kButtonLefts = {8, 118, 229};

// Where the values stand and how long the dotted leaders before them are, with the mark's
// picture beside the figures and without it.
struct FigureLayout {
    int valueLeft;
    int valueRight;
    std::array<int, kRowCount> leaderWidths;
};
// With the mark shown, the values run from x 152 to 212, 4 pixels short of the picture. Without it
// they run from 272 to 329.
constexpr FigureLayout kWithMark{152, kMarkPicture.left() - kValueGap, {41, 33, 41, 25}};
// The leaders are 120 pixels longer in this layout, which matches the shift of valueLeft. Each
// caption's width stays the same: row 0's leader starts at 152 - 2 - 41 = 272 - 2 - 161 = 109 in
// both layouts.
constexpr FigureLayout kWithoutMark{272, kClientSize.width() - kCaptionLeft, {161, 153, 161, 145}};

QLabel* makeLabel(QWidget* parent, const char* name, const QString& text = {}) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(QString::fromLatin1(name));
    // Plain text keeps the labels from reading anything in their text as markup.
    label->setTextFormat(Qt::PlainText);
    return label;
}

// As many dots as fit whole, ending at the value.
void fillWithDots(QLabel* leader) {
    // The dot width is at least 1 so the division cannot be by zero. A 41-pixel leader with
    // 3-pixel dots gets 13 dots, and the right alignment puts them against the value.
    const int dotWidth = std::max(1, leader->fontMetrics().horizontalAdvance(u'.'));
    leader->setText(QString(leader->width() / dotWidth, u'.'));
}

QString numberText(int value) { return QString::number(value); }

// The system's reason when the folder cannot be made.
std::optional<QString> makeFolder(const QString& folder) {
    std::error_code error;
    // The error_code overload reports failure without throwing. A folder that already exists is
    // not an error.
    std::filesystem::create_directories(QFile::encodeName(folder).toStdString(), error);
    if (error) {
        return QString::fromLocal8Bit(error.message());
    }
    return std::nullopt;
}

}  // namespace

FinishedRun MakeFinishedRun(const RunFigures& figures, const AppSettings& settings,
                            const QByteArray& programVersion, const QDateTime& moment) {
    FinishedRun run;
    ReportInputs& report = run.report;
    report.testName = figures.testName;
    report.userName = figures.userName;
    report.rightCount = figures.rightCount;
    report.questionCount = figures.questionCount;
    report.elapsedSeconds = figures.elapsedSeconds;
    // The mark and its line are chosen from this percent, so the percent must be set first.
    report.percent = Percent(figures.rightCount, figures.questionCount);
    run.mark = MarkForPercent(settings, report.percent);
    report.markLine = MarkLine(settings, run.mark.text);
    report.interruptions = figures.interruptions;
    report.programVersion = programVersion;
    // Both stamps come from the same moment, so the saved report and the printout name the same
    // time.
    report.reportStamp = ReportStamp(moment);
    report.printStamp = PrintStamp(moment);
    report.htmlLines = figures.reportHtmlLines;
    report.textLines = figures.reportTextLines;
    return run;
}

TfrmResult::TfrmResult(const AppContext& context, ThemeFolder& folder, TTheme& theme,
                       PromptService& prompts, QWidget* parent)
    : TEscapeWindow(parent, Qt::Window | Qt::MSWindowsFixedSizeDialogHint),
      context_(context),
      folder_(folder),
      theme_(theme),
      prompts_(prompts),
      header_(*this, folder, theme, QStringLiteral("Результат по тесту:")) {
    setObjectName(QStringLiteral("frmResult"));
    setWindowTitle(QStringLiteral("Результат"));
    setFixedSize(kClientSize);
    // The window never changes size, so the header is laid out only once.
    header_.layoutControls(kClientSize.width());
    createFigureRows();
    createMark();
    createButtons();
    theme_.registerWindow(this);
    // The mark header's colour is applied again each time the theme is applied.
    connect(&theme_, &TTheme::applied, this, &TfrmResult::recolour);
    FollowThemeChanges(folder_, *cImageMark_, [this] { loadMarkPicture(); });
    recolour();
    // Until the first run the rows show the layout with the mark and the placeholder values.
    layoutFigures(true);
}

void TfrmResult::createFigureRows() {
    const char* captionNames[] = {"cLabelText1", "cLabelText2", "cLabelText3", "cLabelText4"};
    const QString captionTexts[] = {
        QStringLiteral("Верных ответов"), QStringLiteral("Неверных ответов"),
        QStringLiteral("Процент верных"), QStringLiteral("Затраченное время")};
    const char* leaderNames[] = {"cLabelText5", "cLabelText6", "cLabelText7", "cLabelText8"};
    const char* valueNames[] = {"cLabelTrue", "cLabelWrong", "cLabelPercent", "cLabelTime"};
    // Placeholders are shown before any run fills the values in.
    const QString designValues[] = {QStringLiteral("--"), QStringLiteral("--"),
                                    QStringLiteral("-- %"), QStringLiteral("--:--:--")};
    for (int row = 0; row < kRowCount; ++row) {
        captions_[row] = makeLabel(this, captionNames[row], captionTexts[row]);
        leaders_[row] = makeLabel(this, leaderNames[row]);
        leaders_[row]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        values_[row] = makeLabel(this, valueNames[row], designValues[row]);
        QFont bold = values_[row]->font();
        bold.setBold(true);
        values_[row]->setFont(bold);
        SetThemeRole(values_[row], ThemeRole::ActiveText);
    }
}

void TfrmResult::createMark() {
    cImageMark_ = makeLabel(this, "cImageMark");
    cImageMark_->setGeometry(kMarkPicture);
    cLabelMarkHeader_ = makeLabel(this, "cLabelMarkHeader");
    cLabelMarkHeader_->setGeometry(kMarkHeader);
    cLabelMarkHeader_->setAlignment(Qt::AlignCenter);
    QFont font(QStringLiteral("Arial"), kMarkHeaderPointSize);
    font.setBold(true);
    cLabelMarkHeader_->setFont(font);
}

void TfrmResult::createButtons() {
    const auto add = [this](const char* name, const char* picture, int column) {
        auto* button = new TPictureButton(folder_, QString::fromLatin1(picture), this);
        button->setObjectName(QString::fromLatin1(name));
        button->setGeometry(QRect(QPoint(kButtonLefts[column], kButtonTop), kButtonSize));
        return button;
    };
    cImageAgain_ = add("cImageAgain", "again_s", 0);
    cImageExit_ = add("cImageExit", "exit_s", 1);
    cImageClose_ = add("cImageClose", "cansel_s", 2);
    connect(cImageAgain_, &TPictureButton::clicked, this, &TfrmResult::againClicked);
    connect(cImageExit_, &TPictureButton::clicked, this, &TfrmResult::exitClicked);
    connect(cImageClose_, &TPictureButton::clicked, this, &QWidget::close);
}

void TfrmResult::recolour() {
    QPalette palette = cLabelMarkHeader_->palette();
    palette.setColor(QPalette::WindowText, WindowQColor(theme_.values().Colors.QuestionFontColor));
    cLabelMarkHeader_->setPalette(palette);
}

void TfrmResult::showRun(const FinishedRun& run, const QDateTime& moment) {
    // Each showing puts the window on top; setTopmost does nothing when it already is.
    setTopmost(true);
    header_.setTestName(run.report.testName);
    showMark(run.mark);
    showFigures(run.report);
    CentreWindow(*this);
    show();
    raise();
    activateWindow();
    if (context_.settings.Log) {
        writeLog(run.report, moment);
    }
}

void TfrmResult::setTopmost(bool topmost) {
    // Returning when the flag already matches avoids hiding and showing the window again.
    if (topmost == windowFlags().testFlag(Qt::WindowStaysOnTopHint)) {
        return;
    }
    // Changing the flag takes a shown window off the screen.
    const bool shown = isVisible();
    setWindowFlag(Qt::WindowStaysOnTopHint, topmost);
    if (shown) {
        show();
    }
}

void TfrmResult::showMark(const GivenMark& mark) {
    const AppSettings& settings = context_.settings;
    const bool markShown = settings.Mark;
    // The picture is hidden unless the Mark setting is on, but it is still loaded, so it shows as
    // soon as the setting allows it.
    cImageMark_->setVisible(markShown);
    markPicture_ = QString::fromLatin1(mark.picture);
    loadMarkPicture();
    cLabelMarkHeader_->setText(FromCp1251(settings.MarkHeaderText));
    // The header needs both the Mark setting and MarkHeaderVisible.
    cLabelMarkHeader_->setVisible(markShown && MarkHeaderVisible(settings));
    // Raising the header keeps it drawn over the picture it overlaps.
    cLabelMarkHeader_->raise();
    layoutFigures(markShown);
}

// A missing picture, like no mark at all, leaves the picture empty.
void TfrmResult::loadMarkPicture() {
    cImageMark_->setPixmap(markPicture_.isEmpty() ? QPixmap() : folder_.picture(markPicture_));
}

void TfrmResult::showFigures(const ReportInputs& report) {
    values_[0]->setText(numberText(report.rightCount));
    // The wrong count is derived: 20 questions with 17 right show 3.
    values_[1]->setText(numberText(report.questionCount - report.rightCount));
    values_[2]->setText(numberText(report.percent) + QStringLiteral(" %"));
    values_[3]->setText(QString::fromLatin1(ClockText(report.elapsedSeconds)));
}

void TfrmResult::layoutFigures(bool markShown) {
    // For row 2 with the mark: top = 72 + 2 * 22 = 116, the leader starts at 152 - 2 - 41 = 109,
    // and the caption spans 8 to 109.
    const FigureLayout& layout = markShown ? kWithMark : kWithoutMark;
    for (int row = 0; row < kRowCount; ++row) {
        const int top = kFirstRowTop + row * kRowStep;
        const int leaderLeft = layout.valueLeft - kLeaderGap - layout.leaderWidths[row];
        captions_[row]->setGeometry(kCaptionLeft, top, leaderLeft - kCaptionLeft, kRowHeight);
        leaders_[row]->setGeometry(leaderLeft, top, layout.leaderWidths[row], kRowHeight);
        // The dots are counted after the leader gets its width, because the count depends on that
        // width.
        fillWithDots(leaders_[row]);
        values_[row]->setGeometry(layout.valueLeft, top, layout.valueRight - layout.valueLeft,
                                  kRowHeight);
    }
}

void TfrmResult::writeLog(const ReportInputs& report, const QDateTime& moment) {
    // The report is written only once the log folder exists or has been made. The file's path
    // comes from the program's folder, the moment and the user name.
    std::optional<QString> error = makeFolder(LogFolderPath(context_.ExeDir));
    if (!error) {
        error = WriteReport(LogFilePath(context_.ExeDir, moment, report.userName), ReportForm::Text,
                            report);
    }
    // Only the first failure is shown; later failures in this window pass silently.
    if (error && !logFailureReported_) {
        logFailureReported_ = true;
        prompts_.showMessage(PromptIcon::Error, *error);
    }
}

}  // namespace quilmar
