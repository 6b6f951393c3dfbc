/*
 * Builds a new test's Windows-1251 lines: a title, a comment, the Version line, and a comment
 * inviting the first question.
 */
#include "authoring/EditorText.h"

#include "base/Cp1251.h"

namespace quilmar {

QByteArrayList NewTestText(const QByteArray& programVersion) {
    return {
        Cp1251(u"[Новый тест]"),
        QByteArray(),
        Cp1251(u"//Сохраните параметр \"Version\" в том виде, в котором он присутствует здесь"),
        "Version=" + programVersion,
        QByteArray(),
        Cp1251(u"//Ниже добавьте первый и последующие вопросы"),
    };
}

}  // namespace quilmar
