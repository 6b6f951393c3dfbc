#pragma once

#include <initializer_list>

namespace quilmar::test {

// A test with one question of each of the eight kinds, in the order the kinds are listed.
inline constexpr std::initializer_list<const char16_t*> kEightKinds = {u"[Все виды]",
                                                                       u"{Q}Один выбор",
                                                                       u"a",
                                                                       u"{A}b",
                                                                       u"{Q=multiple}Несколько",
                                                                       u"{A}a",
                                                                       u"b",
                                                                       u"{A}c",
                                                                       u"{Q=input}Ввод",
                                                                       u"Ответ",
                                                                       u"{Q=range}Диапазон",
                                                                       u"5<>10",
                                                                       u"{Q=belong}Интервал",
                                                                       u"5<>10",
                                                                       u"{Q=order}Порядок",
                                                                       u"Первый",
                                                                       u"Второй",
                                                                       u"Третий",
                                                                       u"{Q=match}Пары",
                                                                       u"A=1",
                                                                       u"B=2",
                                                                       u"{Q=fact}Утверждение",
                                                                       u"true"};

}  // namespace quilmar::test
