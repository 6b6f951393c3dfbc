#pragma once

#include "widgets/AccessibleControl.h"

#include <QWidget>

class QLabel;

namespace quilmar {

class ThemeFolder;

// A check box or radio button drawn by four theme pictures: 0 unchecked, 1 checked,
// 2 unchecked under the mouse (also the look of an option that is not available), 3 checked
// under the mouse. The checked state is kept as a tag: -1 checked, 0 not. A click on the
// caption acts like a click on the picture; so does Space while the control has the focus.
class TPictureCheck : public QWidget, public AccessibleControl {
    Q_OBJECT

public:
    enum class Kind { CheckBox, RadioButton };

    TPictureCheck(const ThemeFolder& theme, QString pictureName, Kind kind, const QString& caption,
                  QWidget* parent = nullptr);

    int tag() const { return tag_; }
    bool isChecked() const { return tag_ == kCheckedTag; }
    // Shows the resting picture of the new state.
    void setChecked(bool checked);
    void setCaption(const QString& caption);
    QString caption() const;

    // For owners with rules of their own (options that depend on each other): the control
    // then only reports the mouse and shows what the owner sets.
    void setOwnerDriven(bool ownerDriven) { ownerDriven_ = ownerDriven; }
    void showState(int state);
    int shownState() const { return shownState_; }
    QString stateFile(int state) const;

    QLabel* pictureLabel() const { return picture_; }
    QLabel* captionLabel() const { return caption_; }

    static constexpr int kCheckedTag = -1;

    // AccessibleControl
    QAccessible::Role accessibleRole() const override;
    QString defaultAccessibleName() const override { return caption(); }
    void addAccessibleState(QAccessible::State& state) const override;
    void activate() override;

signals:
    // A click changed the control: a check box toggled, a radio button was selected. An
    // owner-driven control reports the click and leaves the change to its owner.
    void clicked();
    void pointerEntered();
    void pointerLeft();

protected:
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    int restingState() const;
    int hoverState() const;
    void setTag(bool checked);
    // A click or Space: a check box toggles, a radio button is selected, unless the owner
    // decides.
    void choose(bool underPointer);

    const ThemeFolder& theme_;
    QString pictureName_;
    Kind kind_;
    QLabel* picture_;
    QLabel* caption_;
    int tag_ = 0;
    int shownState_ = 0;
    bool ownerDriven_ = false;
};

}  // namespace quilmar
