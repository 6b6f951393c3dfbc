/*
 * Connects the program's self-drawn controls and captioned figure labels to Qt's accessibility
 * framework. InstallAccessibleControls registers a factory that Qt asks for each object's
 * interface. A control implementing AccessibleControl gets an interface that passes role, value,
 * extra state and its press or toggle action through to the control. A label with a caption
 * property gets an interface that speaks the caption before its text. The report functions send
 * state-change events, and SetSpokenCaption drops any interface made before the caption was set.
 */
#include "widgets/AccessibleControl.h"

#include <QAccessibleWidget>
#include <QKeyEvent>
#include <QLabel>

namespace quilmar {
namespace {

// The factory treats a label as captioned only while this property holds a valid value.
constexpr char kSpokenCaptionProperty[] = "quilmarSpokenCaption";

// The interface of every control that describes itself through AccessibleControl.
class DrawnControlInterface final : public QAccessibleWidget {
public:
    DrawnControlInterface(QWidget* widget, AccessibleControl& control)
        : QAccessibleWidget(widget, control.accessibleRole()), control_(control) {}

    // Asked of the control on each query rather than kept from construction, so a changed role is
    // reported.
    QAccessible::Role role() const override { return control_.accessibleRole(); }

    QString text(QAccessible::Text kind) const override {
        switch (kind) {
            case QAccessible::Name:
                return name();
            case QAccessible::Value:
                return control_.accessibleValue();
            default:
                return QAccessibleWidget::text(kind);
        }
    }

    QAccessible::State state() const override {
        // The widget supplies focus, disabled and visibility first; the control then adds checked,
        // selected and the like on top.
        QAccessible::State state = QAccessibleWidget::state();
        control_.addAccessibleState(state);
        return state;
    }

    QStringList actionNames() const override {
        return QStringList{actionName()} + QAccessibleWidget::actionNames();
    }

    void doAction(const QString& action) override {
        if (action == actionName()) {
            // On a disabled widget the action is swallowed: it returns without reaching the base
            // class.
            if (widget()->isEnabled()) {
                control_.activate();
            }
            return;
        }
        QAccessibleWidget::doAction(action);
    }

    QStringList keyBindingsForAction(const QString& action) const override {
        if (action == actionName()) {
            return {QStringLiteral("Space")};
        }
        return QAccessibleWidget::keyBindingsForAction(action);
    }

private:
    // Order of choice: the widget's own accessible name, then the control's default, then the
    // tooltip; with no name, an empty default and tooltip "Exit", the name is "Exit".
    QString name() const {
        if (!widget()->accessibleName().isEmpty()) {
            return widget()->accessibleName();
        }
        const QString name = control_.defaultAccessibleName();
        return name.isEmpty() ? widget()->toolTip() : name;
    }

    QString actionName() const {
        // A control that marks itself checkable in addAccessibleState offers the toggle action;
        // any other offers press.
        const QAccessible::State state = this->state();
        return state.checkable ? toggleAction() : pressAction();
    }

    AccessibleControl& control_;
};

// A figure label spoken with its caption; the label's own text changes are reported by the
// label as name changes.
class CaptionedFigureInterface final : public QAccessibleWidget {
public:
    explicit CaptionedFigureInterface(QLabel* label)
        : QAccessibleWidget(label, QAccessible::StaticText) {}

    QString text(QAccessible::Text kind) const override {
        if (kind != QAccessible::Name) {
            return QAccessibleWidget::text(kind);
        }
        // The cast holds because the factory makes this interface only for QLabel objects. Caption
        // "Осталось времени" and text "00:12:30" give "Осталось времени: 00:12:30".
        const auto* label = static_cast<const QLabel*>(widget());
        return label->property(kSpokenCaptionProperty).toString() + QStringLiteral(": ") +
               label->text();
    }
};

QAccessibleInterface* DrawnControlFactory(const QString& className, QObject* object) {
    Q_UNUSED(className);
    // Returning null lets Qt fall back to its other factories or its default interfaces.
    if (object == nullptr || !object->isWidgetType()) {
        return nullptr;
    }
    auto* widget = static_cast<QWidget*>(object);
    // Checked before the label case, so a label that is also an AccessibleControl gets the control
    // interface.
    if (auto* control = dynamic_cast<AccessibleControl*>(object); control != nullptr) {
        return new DrawnControlInterface(widget, *control);
    }
    if (auto* label = qobject_cast<QLabel*>(object);
        label != nullptr && label->property(kSpokenCaptionProperty).isValid()) {
        return new CaptionedFigureInterface(label);
    }
    return nullptr;
}

void ReportStateChange(QObject* control, const QAccessible::State& changed) {
    QAccessibleStateChangeEvent event(control, changed);
    QAccessible::updateAccessibility(&event);
}

}  // namespace

bool IsActivationKey(const QKeyEvent& event) {
    // The keypad modifier is masked out, so any Space key passes; Shift, Ctrl or Alt held makes it
    // fail.
    return event.key() == Qt::Key_Space &&
           (event.modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
}

void InstallAccessibleControls() { QAccessible::installFactory(DrawnControlFactory); }

void ReportCheckedChange(QObject* control) {
    QAccessible::State changed;
    // Only the changed flag is set: the event names which state changed, and readers query the new
    // value.
    changed.checked = true;
    ReportStateChange(control, changed);
}

void ReportSelectedChange(QObject* control) {
    QAccessible::State changed;
    changed.selected = true;
    ReportStateChange(control, changed);
}

void SetSpokenCaption(QLabel* label, const QString& caption) {
    label->setProperty(kSpokenCaptionProperty, caption);
    // An interface made before (a label made with its text announces it) would speak the
    // bare figure; the next one asked for is made with the caption.
    if (QAccessibleInterface* made = QAccessible::queryAccessibleInterface(label);
        made != nullptr && dynamic_cast<CaptionedFigureInterface*>(made) == nullptr) {
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(made));
    }
}

}  // namespace quilmar
