/*
 * Shows a move arrow as a theme picture chosen by its stem and hover state. setStem resizes the
 * arrow, and the picture is shown again on pointer entry, on pointer exit and on theme changes.
 */
#include "testing/ui/TcMoveArrow.h"

#include "testing/ui/TestFrameHost.h"
#include "widgets/Theme.h"
#include "widgets/ThemeFolder.h"

namespace quilmar {

QPixmap MovePicture(const TestFrameHost& host, const QString& fileName) {
    return host.themeFolder().picture(fileName, host.theme().values().TransparentAnswer);
}

TcMoveArrow::TcMoveArrow(const TestFrameHost& host, const QString& objectName, QWidget* parent)
    : TClickLabel(parent), host_(host) {
    setObjectName(objectName);
    connect(this, &TClickLabel::pointerEntered, this, [this] {
        hover_ = true;
        showPicture();
    });
    connect(this, &TClickLabel::pointerLeft, this, &TcMoveArrow::rest);
    FollowThemeChanges(host_.themeFolder(), *this, [this] { showPicture(); });
}

void TcMoveArrow::setStem(const QString& stem) {
    stem_ = stem;
    // The height is 82 for a stem containing "single", such as "upsingle_s", and 41 otherwise.
    resize(kWidth, isTall() ? kTallHeight : kHeight);
    rest();
}

bool TcMoveArrow::isTall() const { return stem_.contains(QLatin1String("single")); }

void TcMoveArrow::rest() {
    hover_ = false;
    showPicture();
}

// Nothing is shown until a stem is set. With stem "up_s", a hovered arrow loads "up_s1.png" and a
// resting one "up_s0.png".
void TcMoveArrow::showPicture() {
    if (!stem_.isEmpty()) {
        setPixmap(MovePicture(
            host_, stem_ + (hover_ ? QLatin1Char('1') : QLatin1Char('0')) + QLatin1String(".png")));
    }
}

}  // namespace quilmar
