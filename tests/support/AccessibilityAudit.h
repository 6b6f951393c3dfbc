#pragma once

#include <QAccessible>
#include <QStringList>
#include <QWidget>

namespace quilmar::test {

// The controls of a window that the keyboard reaches (Tab, or a click that focuses them)
// but that assistive technology could not name or would not take for a control, each as
// "objectName: role, name" on a line of its own. Empty when every one is fine. Read-only
// pages count as controls.
inline QString UnnamedControls(const QWidget& window) {
    static const QList<QAccessible::Role> kControlRoles = {
        QAccessible::Button,     QAccessible::CheckBox,       QAccessible::RadioButton,
        QAccessible::ListItem,   QAccessible::List,           QAccessible::EditableText,
        QAccessible::PageTab,    QAccessible::ComboBox,       QAccessible::SpinBox,
        QAccessible::Tree,       QAccessible::Table,          QAccessible::Slider,
        QAccessible::StaticText, QAccessible::Document,       QAccessible::MenuItem,
        QAccessible::ButtonMenu, QAccessible::ButtonDropDown, QAccessible::Cell,
    };
    QStringList unnamed;
    for (QWidget* widget : window.findChildren<QWidget*>()) {
        if (!widget->isVisibleTo(&window) || widget->focusPolicy() == Qt::NoFocus ||
            widget->focusProxy() != nullptr) {
            continue;
        }
        QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(widget);
        const QAccessible::Role role =
            accessible != nullptr ? accessible->role() : QAccessible::NoRole;
        const QString name =
            accessible != nullptr ? accessible->text(QAccessible::Name).trimmed() : QString();
        if (!kControlRoles.contains(role) || name.isEmpty()) {
            unnamed.append(QStringLiteral("%1: role %2, name \"%3\"")
                               .arg(widget->objectName(), QString::number(int(role)), name));
        }
    }
    return unnamed.join(u'\n');
}

}  // namespace quilmar::test
