/*
 * An option frame whose click toggles one option's mark and tells the checker, which counts
 * options from 1: row 0 is option 1.
 */
#include "testing/ui/TcFrameMultiple.h"

#include "testing/AnswerChecker.h"
#include "testing/ui/TChoiceOption.h"

namespace quilmar {

TcFrameMultiple::TcFrameMultiple(TestFrameHost& host, QWidget* parent)
    : TcOptionFrame(host, QStringLiteral("check"), QAccessible::CheckBox, DoubleClickAction::None,
                    parent) {}

void TcFrameMultiple::optionClicked(int row) {
    TChoiceOption& clicked = option(row);
    clicked.setMarked(!clicked.isMarked());
    host().checker().toggleOption(row + 1);
}

}  // namespace quilmar
