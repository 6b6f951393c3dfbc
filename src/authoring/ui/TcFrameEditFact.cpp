#include "authoring/ui/TcFrameEditFact.h"

#include "authoring/ui/TcFrameMark.h"

#include <QLabel>

namespace quilmar {

TcFrameEditFact::TcFrameEditFact(const ThemeFolder& theme, QWidget* parent)
    : TcEditFrame(theme,
                  QStringLiteral("В зависимости от того, верно утверждение или нет, отметьте "
                                 "соответствующий вариант:"),
                  parent),
      cImageRadioAnswerTrue_(addStatement("cImageRadioAnswerTrue", "cLabelAnswerTrue",
                                          QStringLiteral("Истина (верно)"))),
      cImageRadioAnswerFalse_(addStatement("cImageRadioAnswerFalse", "cLabelAnswerFalse",
                                           QStringLiteral("Ложь (неверно)"))) {}

// The label belongs to the mark's control, so pointing at it or clicking it counts for the
// mark.
TcFrameMark* TcFrameEditFact::addStatement(const char* markName, const char* labelName,
                                           const QString& caption) {
    auto* mark = new TcFrameMark(theme_, QStringLiteral("radiobutton"), caption, this);
    mark->setObjectName(QLatin1String(markName));
    mark->captionLabel()->setObjectName(QLatin1String(labelName));
    connect(mark, &TPictureCheck::clicked, this, [this, mark] { choose(*mark); });
    return mark;
}

void TcFrameEditFact::choose(TcFrameMark& chosen) {
    cImageRadioAnswerTrue_->setOn(&chosen == cImageRadioAnswerTrue_);
    cImageRadioAnswerFalse_->setOn(&chosen == cImageRadioAnswerFalse_);
    emit edited();
}

void TcFrameEditFact::fillFields(const FrameFields& fields) {
    cImageRadioAnswerTrue_->setOn(fields.factTrue);
    cImageRadioAnswerFalse_->setOn(fields.factFalse);
}

void TcFrameEditFact::readFields(FrameFields& fields, ByteForm& /*bytes*/) const {
    fields.factTrue = cImageRadioAnswerTrue_->isOn();
    fields.factFalse = cImageRadioAnswerFalse_->isOn();
}

void TcFrameEditFact::layoutControls() {
    for (int row = 0; TcFrameMark * mark : {cImageRadioAnswerTrue_, cImageRadioAnswerFalse_}) {
        // The theme's picture may arrive only when the form is first shown, so the width
        // leaves room for it rather than measuring the control as it is now.
        placeInRow(*mark, kLeft, row++,
                   2 * kMarkSize.width() + kGap + mark->captionLabel()->sizeHint().width());
    }
}

}  // namespace quilmar
