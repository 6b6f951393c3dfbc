#pragma once

#include "base/Cp1251.h"
#include "content/TestSlot.h"

#include <initializer_list>

namespace quilmar::test {

// A question row as the loader would store it, from UTF-8 literals.
inline QuestionRow MakeQuestion(const char16_t* line,
                                std::initializer_list<const char16_t*> answers,
                                const char16_t* params = u"") {
    QuestionRow row;
    row.QuestionLine = Cp1251(line);
    int index = 0;
    for (const char16_t* answer : answers) {
        row.Answers[index++] = Cp1251(answer);
    }
    row.Params = Cp1251(params);
    return row;
}

}  // namespace quilmar::test
