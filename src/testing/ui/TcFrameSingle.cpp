/*
 * Keeps exactly one option marked after a click and passes the choice on to the answer checker.
 */
#include "testing/ui/TcFrameSingle.h"

#include "testing/AnswerChecker.h"
#include "testing/ui/TChoiceOption.h"

namespace quilmar {

TcFrameSingle::TcFrameSingle(TestFrameHost& host, QWidget* parent)
    : TcOptionFrame(host, QStringLiteral("radio"), QAccessible::RadioButton,
                    DoubleClickAction::Submit, parent) {}

void TcFrameSingle::optionClicked(int row) {
    for (int each = 0; each < kMaxAnswers; ++each) {
        option(each).setMarked(each == row);
    }
    // Rows count from 0 and the checker's options from 1, so row 2 is option 3.
    host().checker().chooseOption(row + 1);
}

}  // namespace quilmar
