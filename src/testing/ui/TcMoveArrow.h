#pragma once

#include "testing/ui/TClickLabel.h"

#include <QPixmap>

namespace quilmar {

class TestFrameHost;

// A move or equals-sign picture of the arranging frames; the theme says whether its magenta
// is see-through.
QPixmap MovePicture(const TestFrameHost& host, const QString& fileName);

// A move arrow of the arranging frames: a theme picture pair "<stem>0.png" at rest and
// "<stem>1.png" while the pointer is on it. The tall arrows, whose stems contain "single",
// span a whole row.
class TcMoveArrow : public TClickLabel {
    Q_OBJECT

public:
    static constexpr int kWidth = 41;
    static constexpr int kHeight = 41;
    static constexpr int kTallHeight = 82;

    TcMoveArrow(const TestFrameHost& host, const QString& objectName, QWidget* parent);

    // Shows the arrow with the pictures of the given stem ("up_s", "upsingle_s", ...), at
    // rest, at its height.
    void setStem(const QString& stem);
    const QString& stem() const { return stem_; }
    bool isTall() const;

    // Back to the resting picture, as when the pointer has left.
    void rest();

private:
    void showPicture();

    const TestFrameHost& host_;
    QString stem_;
    bool hover_ = false;
};

}  // namespace quilmar
