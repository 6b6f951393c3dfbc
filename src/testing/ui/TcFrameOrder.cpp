#include "testing/ui/TcFrameOrder.h"

#include "testing/AnswerChecker.h"

namespace quilmar {
namespace {

constexpr int kPanelWidthMargin = 87;
constexpr int kRowTextWidth = 777;
constexpr int kRowTextWidthBesideTabs = 714;
constexpr int kRowTextWidthBesidePicture = 761;
// The frame stands this far below the testing window's top, its picture panel this far.
constexpr int kHeaderHeight = 84;
constexpr int kPictureTopInWindow = 100;
// Rows below the third never reach beside the picture.
constexpr int kLastRowBesidePicture = 2;

}  // namespace

TcFrameOrder::TcFrameOrder(TestFrameHost& host, QWidget* parent) : TcArrangeFrame(host, parent) {}

QByteArrayList TcFrameOrder::shownRowTexts() const { return host().checker().ShownAnswers(); }

bool TcFrameOrder::pictureBeside() const { return form() == Form::RowButtons; }

int TcFrameOrder::panelWidth() const { return width() - kPanelWidthMargin; }

int TcFrameOrder::rowTextWidth(int row) const {
    if (standsBesidePicture(row)) {
        return kRowTextWidthBesidePicture - host().picturePanelSize().width() + extraWidth();
    }
    return (tabShown() ? kRowTextWidthBesideTabs : kRowTextWidth) + extraWidth();
}

bool TcFrameOrder::standsBesidePicture(int row) const {
    if (!hasPicture() || !pictureBeside()) {
        return false;
    }
    const int pictureBottom = kPictureTopInWindow + host().picturePanelSize().height();
    return row == 0 ||
           (row <= kLastRowBesidePicture && rowTop(row) + kHeaderHeight < pictureBottom);
}

}  // namespace quilmar
