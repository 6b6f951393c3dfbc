#include "authoring/ui/TcFrameMark.h"

#include <QEvent>
#include <QLabel>

namespace quilmar {
namespace {

constexpr int kOnState = 1;
constexpr int kPointerOverStates = 2;  // added to a state while the pointer is over the mark

}  // namespace

TcFrameMark::TcFrameMark(const ThemeFolder& theme, const QString& pictureName,
                         const QString& caption, QWidget* parent)
    // The owner decides what a click does, so the kind given here plays no part.
    : TPictureCheck(theme, pictureName, Kind::CheckBox, caption, parent) {
    setOwnerDriven(true);
    if (caption.isEmpty()) {
        // A mark without a label is placed at a fixed size, whatever the theme's pictures.
        captionLabel()->hide();
        pictureLabel()->setScaledContents(true);
    }
    captionLabel()->setTextFormat(Qt::PlainText);
    connect(this, &TPictureCheck::pointerEntered, this, [this] {
        pointerOver_ = true;
        showPicture();
    });
    connect(this, &TPictureCheck::pointerLeft, this, [this] {
        pointerOver_ = false;
        showPicture();
    });
    // Connected before any owner's handler: a click means the pointer is over the mark.
    connect(this, &TPictureCheck::clicked, this, [this] { pointerOver_ = true; });
    showPicture();
}

void TcFrameMark::setOn(bool on) {
    setChecked(on);
    showPicture();
}

void TcFrameMark::changeEvent(QEvent* event) {
    TPictureCheck::changeEvent(event);
    if (event->type() == QEvent::EnabledChange) {
        showPicture();
    }
}

// Only a mark that can be clicked answers the pointer.
void TcFrameMark::showPicture() {
    const bool lit = pointerOver_ && isEnabled();
    showState((isOn() ? kOnState : 0) + (lit ? kPointerOverStates : 0));
}

}  // namespace quilmar
