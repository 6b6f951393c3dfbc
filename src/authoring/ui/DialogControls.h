#pragma once

#include "widgets/PictureButton.h"

#include <QKeyEvent>
#include <QPoint>

namespace quilmar {

// A theme-picture button of a dialog, at its place and the size of its picture.
inline TPictureButton* AddDialogButton(QWidget* dialog, const ThemeFolder& pictures,
                                       const char* picture, const char* objectName,
                                       const QPoint& position) {
    auto* button = new TPictureButton(pictures, QString::fromLatin1(picture), dialog);
    button->setObjectName(QString::fromLatin1(objectName));
    button->move(position);
    button->fitToPicture();
    return button;
}

// Enter on either key means Done in the dialogs.
inline bool IsEnterKey(const QKeyEvent& event) {
    return event.key() == Qt::Key_Return || event.key() == Qt::Key_Enter;
}

}  // namespace quilmar
