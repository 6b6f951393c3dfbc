#pragma once

// The small class whose figures are worked out by hand, as logs of the program's own writing.

#include "WrittenLogs.h"
#include "support/TempFolder.h"

namespace quilmar::test {

// The four questions of the class's test, each answered right or with a given wrong answer.
inline Answered capital(bool right) {
    return {MakeQuestion(u"{Q}Столица Франции?", {u"{A}Париж", u"Лион", u"Марсель"}), 1,
            [right](TAnswerChecker& c) { c.chooseOption(right ? 1 : 2); }};
}

inline Answered primes(QList<int> ticked) {
    return {MakeQuestion(u"{Q=multiple}Простые числа?", {u"{A}2", u"4", u"{A}5"}), 2,
            [ticked](TAnswerChecker& c) {
                for (const int option : ticked) {
                    c.toggleOption(option);
                }
            }};
}

inline Answered russianCapital(const char16_t* typed, bool again = false) {
    return {MakeQuestion(u"{Q=input}Столица России?", {u"Москва; Moscow"}, u"some=yes"), 3,
            [typed](TAnswerChecker& c) { c.setTypedText(Cp1251(typed)); }, again};
}

inline Answered roundEarth(bool right) {
    return {MakeQuestion(u"{Q=fact}Земля круглая.", {u"истина"}), 4,
            [right](TAnswerChecker& c) { c.chooseStatement(Cp1251(right ? u"Да" : u"Нет")); }};
}

inline void writeLog(const TempFolder& folder, const QString& fileName, const LoggedRun& run) {
    folder.write(fileName, WrittenLog(run));
}

inline LoggedRun classRun(const char16_t* name, QList<Answered> answers) {
    return {u"Класс", name, TestMode::Verification, 4, std::move(answers)};
}

// Five students, four questions (1 right, 0 wrong; C got question 3 right only at the second
// attempt, which counts as wrong):
//
//        Q1 Q2 Q3 Q4  right  percent  mark
//     A   1  1  1  1    4     100      5
//     B   1  1  1  0    3      75      3
//     D   1  0  1  0    2      50      2    (D's log is named before C's, so D ranks first)
//     C   1  1  0  0    2      50      2
//     E   0  0  0  1    1      25      2
//
// Percentages: mean 300/5 = 60, median 50, min 25, max 100; SD over n - 1: squared deviations
// 1600 + 225 + 100 + 100 + 1225 = 3250, / 4 = 812.5, root 28.5044.
// Groups: round-half-up(0.27 * 5 = 1.35) = 1 run each: upper A, lower E.
// Facility: 4/5 = 0.8, 3/5 = 0.6, 3/5 = 0.6, 2/5 = 0.4.
// D: Q1 1 - 0 = 1, Q2 1 - 0 = 1, Q3 1 - 0 = 1, Q4 1 - 1 = 0.
// r against the right count without the question (A..E in the order of the table):
//   Q1: x = 1 1 1 1 0, y = 3 2 1 1 1; sum dx dy = 0.6, sum dx^2 = 0.8, sum dy^2 = 3.2;
//       r = 0.6 / sqrt(2.56) = 0.375
//   Q2: x = 1 1 0 1 0, y = 3 2 2 1 1; 0.6 / sqrt(1.2 * 2.8) = 0.327327
//   Q3: x = 1 1 1 0 0, y = 3 2 1 2 1; 0.6 / sqrt(1.2 * 2.8) = 0.327327
//   Q4: x = 1 0 0 0 1, y = 3 3 2 2 0; -1.0 / sqrt(1.2 * 6) = -0.372678
// KR-20: sum p q = 0.16 + 0.24 + 0.24 + 0.24 = 0.88; right counts 4 3 2 2 1 have mean 2.4 and
// variance over n 5.2 / 5 = 1.04; KR-20 = 4/3 * (1 - 0.88 / 1.04) = 0.205128.
// SEM = sqrt(1.04) * sqrt(1 - 0.205128) = 0.909212 right answers = 22.7303 percentage points.
// Flags: only Q4, whose r is negative.
inline void WriteClassLogs(const TempFolder& folder) {
    writeLog(folder, QStringLiteral("2026-03-02_09-00-05_A.txt"),
             classRun(u"A", {capital(true), primes({1, 3}), russianCapital(u"москва"),
                             roundEarth(true)}));
    writeLog(folder, QStringLiteral("2026-03-02_09-00-04_B.txt"),
             classRun(u"B", {capital(true), primes({1, 3}), russianCapital(u"moscow"),
                             roundEarth(false)}));
    writeLog(folder, QStringLiteral("2026-03-02_09-00-02_C.txt"),
             classRun(u"C", {capital(true), primes({1, 3}), russianCapital(u"питер"),
                             russianCapital(u"moscow", true), roundEarth(false)}));
    writeLog(
        folder, QStringLiteral("2026-03-02_09-00-01_D.txt"),
        classRun(u"D", {capital(true), primes({1}), russianCapital(u"москва"), roundEarth(false)}));
    writeLog(
        folder, QStringLiteral("2026-03-02_09-00-03_E.txt"),
        classRun(u"E", {capital(false), primes({1, 2}), russianCapital(u"нск"), roundEarth(true)}));
}

}  // namespace quilmar::test
