#pragma once

#include <QByteArray>
#include <QByteArrayList>

namespace quilmar {

struct TestTextCheck {
    bool errorFound = false;
    // "Строка N: ..." or "Вопрос в строке Q: ..." (Windows-1251); empty when no error.
    QByteArray message;
};

// Every line check and count check, in order; only the first faulty question is reported.
// Whether a long text is checked live is the window's decision, not this function's.
TestTextCheck CheckTestText(const QByteArrayList& lines);

}  // namespace quilmar
