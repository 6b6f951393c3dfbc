/*
 * Runs the detailed report window: a header with a close button, three picture buttons and a
 * read-only HTML viewer. showRun keeps a copy of the run's ReportInputs and loads its HTML lines
 * into the viewer. Saving and printing read that copy, and printing also reads the viewer's
 * document, so both depend on showRun having run first. Saving asks for a path and a form through
 * PromptService, asks before replacing a file, and writes with WriteReport. Printing lays out
 * TReportPrintout pages and paints them one by one. Every control has a fixed place that is worked
 * out again on each resize, and the viewer fills the space left.
 */
#include "testing/ui/TfrmReport.h"

#include "base/Cp1251.h"
#include "base/Lines.h"
#include "testing/ui/TLocalTextBrowser.h"
#include "testing/ui/TReportPrintout.h"
#include "widgets/PictureButton.h"
#include "widgets/PromptService.h"
#include "widgets/Theme.h"
#include "widgets/WindowPlacement.h"

#include <QFileInfo>
#include <QPainter>
#include <QPrinter>
#include <QScopeGuard>

#include <algorithm>

namespace quilmar {
namespace {

// The design client size is also the minimum size, so the layout below never gets less room than
// it was designed for.
constexpr QSize kDesignClient(857, 602);
constexpr QSize kButtonSize(97, 25);
// Each band sits 8 pixels below the one above: the buttons below the header, and the viewer below
// the 25-pixel buttons.
constexpr int kButtonTop = TResultHeader::kBottom + 8;
// The close button is a square as tall as the header's top bar, in its top-right corner.
constexpr int kCloseSide = TResultHeader::kTopBarHeight;
constexpr int kViewerMargin = 8;
constexpr int kViewerTop = kButtonTop + kButtonSize.height() + 8;

constexpr char16_t kDefaultFileName[] = u"report_test.htm";

// The forms in the order the save dialog lists them.
const QList<FileFilter>& saveFilters() {
    // The order matters: formOfFilter maps index 0 to HTML and any other index to text.
    static const QList<FileFilter> filters = {
        {QStringLiteral("Файл HTML (*.htm)"),
         {QStringLiteral("*.htm"), QStringLiteral("*.html")},
         QStringLiteral("htm")},
        {QStringLiteral("Текстовый файл (*.txt)"),
         {QStringLiteral("*.txt")},
         QStringLiteral("txt")},
    };
    return filters;
}

ReportForm formOfFilter(int index) { return index == 0 ? ReportForm::Html : ReportForm::Text; }

// The chosen name always ends in the form's extension, never in it twice; only the exact
// spelling counts as present, so "report.HTM" becomes "report.HTM.htm".
QString withFormExtension(const QString& path, const QString& extension) {
    const QString suffix = u'.' + extension;
    // "report" with "htm" gives "report.htm", and "report.htm" keeps a single extension. A name
    // such as "a.htm" saved with the text filter gives "a.htm.txt".
    return (path.endsWith(suffix, Qt::CaseSensitive) ? path.chopped(suffix.size()) : path) + suffix;
}

}  // namespace

TfrmReport::TfrmReport(ThemeFolder& folder, TTheme& theme, PromptService& prompts, QWidget* parent)
    : TEscapeWindow(parent),
      prompts_(prompts),
      header_(*this, folder, theme, QStringLiteral("Отчет по тесту:")) {
    setObjectName(QStringLiteral("frmReport"));
    setWindowTitle(QStringLiteral("Подробный отчет"));
    resize(kDesignClient);
    setMinimumSize(kDesignClient);
    // The controls are made after the header exists, because the close button's parent is the
    // header's top panel.
    createControls(folder);
    theme.registerWindow(this);
    layoutControls();
}

void TfrmReport::createControls(ThemeFolder& folder) {
    // The parent parameter lets the same helper put the close button on the header panel and the
    // other buttons on the window.
    const auto add = [this, &folder](QWidget* parent, const char* name, const char* picture) {
        auto* button = new TPictureButton(folder, QString::fromLatin1(picture), parent);
        button->setObjectName(QString::fromLatin1(name));
        return button;
    };
    cImageSave_ = add(this, "cImageSave", "reportsave_s");
    cImagePrint_ = add(this, "cImagePrint", "reportprint_s");
    cImageCopy_ = add(this, "cImageCopy", "reportcopy_s");
    cImageClose_ = add(header_.topPanel(), "cImageClose", "cancelheader_s");
    connect(cImageSave_, &TPictureButton::clicked, this, &TfrmReport::saveReport);
    connect(cImagePrint_, &TPictureButton::clicked, this, &TfrmReport::printReport);
    connect(cImageCopy_, &TPictureButton::clicked, this, &TfrmReport::copyReport);
    connect(cImageClose_, &TPictureButton::clicked, this, &QWidget::close);

    cHTMLViewerReport_ = new TLocalTextBrowser(this);
    cHTMLViewerReport_->setObjectName(QStringLiteral("cHTMLViewerReport"));
    cHTMLViewerReport_->setAccessibleName(QStringLiteral("Отчет"));
    // With no interaction the viewer can be neither selected nor clicked; copyReport lifts this
    // only while it copies.
    cHTMLViewerReport_->setTextInteractionFlags(Qt::NoTextInteraction);
    // A scroll bar that is always shown keeps the text width the same whether or not the report is
    // longer than the view.
    cHTMLViewerReport_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    cHTMLViewerReport_->document()->setDefaultFont(QFont(QStringLiteral("Arial"), 10));
    // Fixed-pitch text that authors put in their questions and answers.
    cHTMLViewerReport_->document()->setDefaultStyleSheet(
        QStringLiteral("code, kbd, pre, samp, tt { font-family: \"Courier New\"; }"));
    SetThemeRole(cHTMLViewerReport_, ThemeRole::TextBox);
}

void TfrmReport::layoutControls() {
    const int w = width();
    header_.layoutControls(w);
    cImageClose_->setGeometry(w - kCloseSide, 0, kCloseSide, kCloseSide);
    // The buttons are 97 pixels wide at x 8, 112 and 216, with 7 pixels between them.
    const int buttonLefts[] = {8, 112, 216};
    TPictureButton* buttons[] = {cImageSave_, cImagePrint_, cImageCopy_};
    for (int index = 0; index < 3; ++index) {
        buttons[index]->setGeometry(QRect(QPoint(buttonLefts[index], kButtonTop), kButtonSize));
    }
    // The viewer keeps an 8-pixel margin on the left, right and bottom, and grows with the window.
    cHTMLViewerReport_->setGeometry(kViewerMargin, kViewerTop, w - 2 * kViewerMargin,
                                    height() - kViewerTop - kViewerMargin);
}

void TfrmReport::showRun(const ReportInputs& report) {
    // The stored copy is what saving and printing use until the next run.
    report_ = report;
    cHTMLViewerReport_->clear();
    // The stored lines are CP1251 bytes: they are joined with CRLF and decoded before the viewer
    // gets them.
    cHTMLViewerReport_->setHtml(WithWidthAttributes(FromCp1251(JoinLinesCrLf(report.htmlLines))));
    header_.setTestName(report.testName);
    // The window is centred, then shown, raised and activated, so a report that was already open
    // comes to the front again.
    CentreWindow(*this);
    show();
    raise();
    activateWindow();
}

void TfrmReport::saveReport() {
    const std::optional<SaveFileChoice> choice =
        prompts_.chooseSaveFile({QString::fromUtf16(kDefaultFileName), saveFilters()});
    if (!choice) {
        return;
    }
    // A filter index outside 0 to 1 is taken as the nearest one, so -1 means HTML.
    const int filter =
        std::clamp(choice->filterIndex, 0, static_cast<int>(saveFilters().size()) - 1);
    const QString path = withFormExtension(choice->path, saveFilters()[filter].extension);
    // The overwrite question is asked about the final path, with its extension added. Any answer
    // but Yes cancels the save.
    if (QFileInfo::exists(path) &&
        prompts_.showMessage(PromptIcon::Warning, ReplaceFileQuestion(path),
                             PromptButtons::YesNo) != PromptAnswer::Yes) {
        return;
    }
    // WriteReport gives error text on failure and nothing on success; only a failure is shown.
    if (const std::optional<QString> error = WriteReport(path, formOfFilter(filter), report_)) {
        prompts_.showMessage(PromptIcon::Error, *error);
    }
}

void TfrmReport::printReport() {
    emit printStarting();
    // The guard emits printFinished on every way out, including a cancelled dialog and a failed
    // start.
    const auto finished = qScopeGuard([this] { emit printFinished(); });
    QPrinter printer(QPrinter::HighResolution);
    // The margins are the printout's own, measured from the paper's edge.
    printer.setFullPage(true);
    printer.setDocName(QStringLiteral("Отчет по тесту: \"") + FromCp1251(report_.testName) + u'"');
    if (prompts_.choosePrinter(printer)) {
        printPages(printer);
    }
}

void TfrmReport::printPages(QPrinter& printer) {
    // The paper size is measured in the printout's own units, so the printout paginates the same
    // way on any printer.
    const QSizeF paper =
        printer.pageLayout().fullRectPixels(qRound(TReportPrintout::kPixelsPerInch)).size();
    const TReportPrintout printout(*cHTMLViewerReport_->document(), report_, paper);
    QPainter painter;
    if (!painter.begin(&printer)) {
        prompts_.showMessage(PromptIcon::Error, QStringLiteral("Не удалось начать печать."));
        return;
    }
    // The scale turns printout units into printer dots. For instance, with 150 units per inch a
    // 600 dpi printer would scale by 4.
    const qreal scale = printer.resolution() / TReportPrintout::kPixelsPerInch;
    painter.scale(scale, scale);
    // Pages count from 1. A new page comes before each page but the first, so no blank sheet
    // follows the last one.
    for (int page = 1; page <= printout.pageCount(); ++page) {
        if (page > 1) {
            printer.newPage();
        }
        printout.paintPage(painter, page);
    }
}

void TfrmReport::copyReport() {
    // The viewer copies only what is selected, and selecting is otherwise not allowed.
    cHTMLViewerReport_->setTextInteractionFlags(Qt::TextSelectableByMouse |
                                                Qt::TextSelectableByKeyboard);
    cHTMLViewerReport_->selectAll();
    cHTMLViewerReport_->copy();
    // Afterwards the selection is cleared and interaction turned off again, so the report looks
    // unselected and the user still cannot select it.
    QTextCursor cursor = cHTMLViewerReport_->textCursor();
    cursor.clearSelection();
    cHTMLViewerReport_->setTextCursor(cursor);
    cHTMLViewerReport_->setTextInteractionFlags(Qt::NoTextInteraction);
}

void TfrmReport::resizeEvent(QResizeEvent* event) {
    TEscapeWindow::resizeEvent(event);
    layoutControls();
}

}  // namespace quilmar
