#pragma once

#include <QApplication>
#include <QKeyEvent>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

namespace quilmar::test {

// The window's control of that object name; the test fails, naming it, when there is none.
template <typename Control = QWidget>
Control* child(const QWidget& window, const QString& name) {
    auto* found = window.findChild<Control*>(name);
    EXPECT_NE(found, nullptr) << name.toStdString();
    return found;
}

// Clicks the control's centre with the left button, as the user would.
inline void click(QWidget* control) {
    ASSERT_NE(control, nullptr);
    QTest::mouseClick(control, Qt::LeftButton, {}, control->rect().center());
}

// Types text as the keyboard would, letters of any alphabet and line breaks included.
inline void typeText(QWidget* widget, const QString& text) {
    for (const QChar character : text) {
        const bool lineBreak = character == u'\n';
        for (const QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease}) {
            QKeyEvent key(type, lineBreak ? int(Qt::Key_Return) : int(Qt::Key_unknown),
                          Qt::NoModifier, lineBreak ? QString() : QString(character));
            QApplication::sendEvent(widget, &key);
        }
    }
}

}  // namespace quilmar::test
