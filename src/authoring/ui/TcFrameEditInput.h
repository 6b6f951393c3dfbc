#pragma once

#include "authoring/ui/TcEditFrame.h"

namespace quilmar {

// A typed answer (input, range and belong): the right answers in a memo, one a line or
// separated by ";". It opens with the header of input; the editor sets the header of the
// question's kind.
class TcFrameEditInput final : public TcEditFrame {
    Q_OBJECT

public:
    explicit TcFrameEditInput(const ThemeFolder& theme, QWidget* parent = nullptr);

    void setHeader(const QString& header);

protected:
    void fillFields(const FrameFields& fields) override;
    void readFields(FrameFields& fields, ByteForm& bytes) const override;
    void layoutControls() override;

private:
    QPlainTextEdit* cMemoAnswer_;
    QLabel* cLabelFoot_;
};

}  // namespace quilmar
