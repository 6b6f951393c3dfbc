#pragma once

#include "widgets/PictureCheck.h"

namespace quilmar {

// A mark of an answer form. Its picture follows only its state and the pointer (0 off, 1 on,
// 2 and 3 the same under the pointer); a disabled form's marks still show their state. What a
// click does is the form's rule.
class TcFrameMark final : public TPictureCheck {
    Q_OBJECT

public:
    TcFrameMark(const ThemeFolder& theme, const QString& pictureName, const QString& caption,
                QWidget* parent);

    bool isOn() const { return isChecked(); }
    void setOn(bool on);

protected:
    void changeEvent(QEvent* event) override;

private:
    void showPicture();

    bool pointerOver_ = false;
};

}  // namespace quilmar
