#pragma once

#include "authoring/ui/TAttachmentPicker.h"

class QTimer;

namespace quilmar {

class TPicturePanel;

// The image picker: the pictures of a folder, the selected one previewed beside a narrowed
// list as the testing window would show it.
class TfrmBrowseImage final : public TAttachmentPicker {
    Q_OBJECT

public:
    static constexpr int kNarrowListWidth = 223;
    static constexpr QRect kPreview{237, 79, 260, 195};
    static constexpr int kShowImageDelayMs = 100;

    TfrmBrowseImage(TTheme& theme, PromptService& prompts, QWidget* parent = nullptr);

    // Shows the picker modally on the request's start folder; the name for the picture field,
    // or nothing after Cancel. After Done the editor's preview is asked for 100 ms later.
    std::optional<QString> choose(const AttachmentRequest& request);

    // The show-image timer's handler.
    void showImageTimerFired();

signals:
    // The picker has closed with Done: the editor shows its picture field's image.
    void imagePreviewRequested();

protected:
    void selectionShown() override;
    void finishedWithDone() override;
    void listCleared() override;

private:
    TPicturePanel* cPanelImage_ = nullptr;
    QTimer* cTimerShowImage_ = nullptr;
};

}  // namespace quilmar
