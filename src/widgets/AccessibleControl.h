#pragma once

#include <QAccessible>
#include <QString>

class QKeyEvent;
class QLabel;
class QObject;
class QWidget;

namespace quilmar {

// What a control the program draws itself (a theme picture, a coloured row, an entry box)
// tells assistive technology, as a standard control would tell it of itself.
class AccessibleControl {
public:
    virtual QAccessible::Role accessibleRole() const = 0;
    // The name used while the widget has no accessible name of its own.
    virtual QString defaultAccessibleName() const { return {}; }
    // Checked, selected and the like; focus, disabled and visibility come from the widget.
    virtual void addAccessibleState(QAccessible::State& state) const { Q_UNUSED(state); }
    // The text the control holds, for controls that hold one.
    virtual QString accessibleValue() const { return {}; }
    // What Space and a screen reader's press action do: what a click does.
    virtual void activate() = 0;

protected:
    ~AccessibleControl() = default;
};

// Space without modifiers: the key that works a focused control as a click does.
bool IsActivationKey(const QKeyEvent& event);

// Lets assistive technology see the program's own controls; called once, before any window.
void InstallAccessibleControls();

// Tell assistive technology that a control's checked or selected state has changed.
void ReportCheckedChange(QObject* control);
void ReportSelectedChange(QObject* control);

// A label showing a figure is spoken with what the figure is: "Осталось времени: 00:12:30".
void SetSpokenCaption(QLabel* label, const QString& caption);

}  // namespace quilmar
