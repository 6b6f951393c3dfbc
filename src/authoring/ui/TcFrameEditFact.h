#pragma once

#include "authoring/ui/TcEditFrame.h"

namespace quilmar {

class TcFrameMark;

// A true or false statement: one of two marks, each with its label, is on.
class TcFrameEditFact final : public TcEditFrame {
    Q_OBJECT

public:
    explicit TcFrameEditFact(const ThemeFolder& theme, QWidget* parent = nullptr);

protected:
    void fillFields(const FrameFields& fields) override;
    void readFields(FrameFields& fields, ByteForm& bytes) const override;
    void layoutControls() override;

private:
    TcFrameMark* addStatement(const char* markName, const char* labelName, const QString& caption);
    void choose(TcFrameMark& chosen);

    TcFrameMark* cImageRadioAnswerTrue_;
    TcFrameMark* cImageRadioAnswerFalse_;
};

}  // namespace quilmar
