#pragma once

#include "testing/ReportDocument.h"
#include "testing/ui/TResultHeader.h"
#include "widgets/TEscapeWindow.h"

class QPrinter;

namespace quilmar {

class PromptService;
class TLocalTextBrowser;
class TPictureButton;
class TTheme;
class ThemeFolder;

// The detailed report of the last run: its entries in a viewer, and the report saved as HTML
// or plain text, printed with page headings of its own, or copied.
class TfrmReport : public TEscapeWindow {
    Q_OBJECT

public:
    TfrmReport(ThemeFolder& folder, TTheme& theme, PromptService& prompts,
               QWidget* parent = nullptr);

    // Shows the run's entries; saving and printing use the run's figures until the next run.
    void showRun(const ReportInputs& report);

    void saveReport();
    void printReport();
    // The viewer's whole content goes to the clipboard.
    void copyReport();

signals:
    // While the print dialog is open no window may stay on top of it.
    void printStarting();
    void printFinished();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void createControls(ThemeFolder& folder);
    void layoutControls();
    void printPages(QPrinter& printer);

    PromptService& prompts_;
    TResultHeader header_;
    ReportInputs report_;

    TPictureButton* cImageSave_ = nullptr;
    TPictureButton* cImagePrint_ = nullptr;
    TPictureButton* cImageCopy_ = nullptr;
    TPictureButton* cImageClose_ = nullptr;
    TLocalTextBrowser* cHTMLViewerReport_ = nullptr;
};

}  // namespace quilmar
