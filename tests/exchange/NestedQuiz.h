#pragma once

// A bank of a hundred thousand nested elements, as a hostile or broken file may hold.

#include <QByteArray>

namespace quilmar {

inline QByteArray DeeplyNestedQuiz() {
    constexpr int kLevels = 100000;
    return "<quiz>\n" + QByteArray("<a>").repeated(kLevels) + QByteArray("</a>").repeated(kLevels) +
           "</quiz>";
}

}  // namespace quilmar
