#pragma once

#include "authoring/ui/TAttachmentPicker.h"

namespace quilmar {

// The file picker of the question parameters: any file of a folder, or its texts.
class TfrmBrowseFile final : public TAttachmentPicker {
    Q_OBJECT

public:
    TfrmBrowseFile(TTheme& theme, PromptService& prompts, QWidget* parent = nullptr);

    // Shows the picker modally on the request's start folder, listing the files the box takes
    // under the box's type line; the name for the box, or nothing after Cancel.
    std::optional<QString> choose(AttachmentBox box, const AttachmentRequest& request);
};

}  // namespace quilmar
