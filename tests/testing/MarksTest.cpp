/*
 * Pins down how right answers become a percent, how a percent becomes a mark with its picture
 * name, and how the mark text becomes the reported line. The mark tests build settings either from
 * the fallback defaults or from a bare scale with chosen thresholds. They then feed a percent to
 * MarkForPercent and pass its text on to MarkLine. Header visibility and the marks-off switch are
 * checked in both the scale and the pass/fail mode.
 */
#include "testing/Marks.h"

#include "base/Cp1251.h"

#include <gtest/gtest.h>

#include <functional>

namespace quilmar {
namespace {

TEST(PercentTest, RoundsTheExtendedShareHalfToEven) {
    struct Case {
        const char* what;
        int right;
        int questions;
        int percent;
    };
    // 1 of 8 and 3 of 8 give exact ties, which go to the even neighbour. 23 of 40 reaches 57.5
    // only if the division keeps more than double precision. 59 of 200 must land at 29. Zero
    // questions gives 0 whatever the right count.
    const Case cases[] = {
        {"12.5 goes down to the even 12", 1, 8, 12},
        {"37.5 goes up to the even 38", 3, 8, 38},
        {"57.5 only in extended precision", 23, 40, 58},
        {"a share just below 29.5 in binary", 59, 200, 29},
        {"a third", 1, 3, 33},
        {"two thirds", 2, 3, 67},
        {"none right", 0, 5, 0},
        {"all right", 5, 5, 100},
        {"no questions", 0, 0, 0},
        {"no questions, stray right count", 3, 0, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Percent(c.right, c.questions), c.percent) << c.what;
    }
}

// The shipped defaults: marks on, on the scale 3 = 60, 4 = 80, 5 = 100, pass at 80.
AppSettings defaultMarking() { return FallbackSettings(); }

// Starts from default-constructed settings rather than the fallback ones, so only the thresholds
// the callback sets take part. Marks and the rating scale are switched on, so the scale path is
// exercised.
AppSettings scaleWithOnly(std::function<void(AppSettings&)> thresholds) {
    AppSettings settings;
    settings.Mark = true;
    settings.MarkRating = true;
    thresholds(settings);
    return settings;
}

// Keeps the fallback values but turns the scale off, so the mark is pass or fail against the given
// percent.
AppSettings passMarkAt(qint32 passPercent) {
    AppSettings settings = defaultMarking();
    settings.MarkRating = false;
    settings.MarkPass = passPercent;
    return settings;
}

TEST(MarksTest, GivesTheMarkAndItsPicture) {
    struct Case {
        const char* what;
        AppSettings settings;
        int percent;
        QByteArray text;
        QByteArray picture;
    };
    const AppSettings onlyMark12 = scaleWithOnly([](AppSettings& s) { s.Mark12 = 90; });
    const AppSettings onlyMark1 = scaleWithOnly([](AppSettings& s) { s.Mark1 = 10; });
    // Here mark 2 needs more than mark 5. The highest mark whose threshold is reached wins, so 40
    // still gives 5. With nothing reached the mark is one below the lowest mark that has a
    // threshold, so 1 here, 11 and 0 in the single-threshold cases.
    const AppSettings falling = scaleWithOnly([](AppSettings& s) {
        s.Mark2 = 50;
        s.Mark5 = 30;
    });
    // Thresholds count as reached at equality: 60 gives 3, and a pass mark of 0 passes at 0.
    const Case cases[] = {
        {"defaults, below every threshold", defaultMarking(), 0, "2", "mark2.png"},
        {"defaults, just below 3", defaultMarking(), 59, "2", "mark2.png"},
        {"defaults, at 3", defaultMarking(), 60, "3", "mark3.png"},
        {"defaults, just below 4", defaultMarking(), 79, "3", "mark3.png"},
        {"defaults, at 4", defaultMarking(), 80, "4", "mark4.png"},
        {"defaults, just below 5", defaultMarking(), 99, "4", "mark4.png"},
        {"defaults, at 5", defaultMarking(), 100, "5", "mark5.png"},
        {"only 12 used, reached", onlyMark12, 95, "12", "mark12.png"},
        {"only 12 used, not reached", onlyMark12, 50, "11", "mark11.png"},
        {"only 1 used, not reached", onlyMark1, 5, "0", "mark0.png"},
        {"only 1 used, reached", onlyMark1, 10, "1", "mark1.png"},
        {"falling thresholds, both reached", falling, 60, "5", "mark5.png"},
        {"falling thresholds, only mark 5 reached", falling, 40, "5", "mark5.png"},
        {"falling thresholds, none reached", falling, 20, "1", "mark1.png"},
        {"scale without thresholds", scaleWithOnly([](AppSettings&) {}), 100, "", ""},
        {"pass/fail, just below", passMarkAt(80), 79, Cp1251(u"Незачёт"), "markfail.png"},
        {"pass/fail, at the pass mark", passMarkAt(80), 80, Cp1251(u"Зачёт"), "markpass.png"},
        {"pass/fail at 0 always passes", passMarkAt(0), 0, Cp1251(u"Зачёт"), "markpass.png"},
    };
    for (const Case& c : cases) {
        const GivenMark mark = MarkForPercent(c.settings, c.percent);
        EXPECT_EQ(mark.text, c.text) << c.what;
        EXPECT_EQ(mark.picture, c.picture) << c.what;
    }
}

// The Mark switch overrides both modes: even 100 percent gives empty text and an empty picture.
TEST(MarksTest, MarksOffGiveNoMarkInEitherMode) {
    for (const bool rating : {true, false}) {
        AppSettings settings = defaultMarking();
        settings.Mark = false;
        settings.MarkRating = rating;
        const GivenMark mark = MarkForPercent(settings, 100);
        EXPECT_TRUE(mark.text.isEmpty()) << "rating " << rating;
        EXPECT_TRUE(mark.picture.isEmpty()) << "rating " << rating;
    }
}

TEST(MarksTest, HeaderNeedsTheScaleAndTheHeaderSetting) {
    for (const bool rating : {true, false}) {
        for (const bool header : {true, false}) {
            AppSettings settings = defaultMarking();
            settings.MarkRating = rating;
            settings.MarkHeader = header;
            EXPECT_EQ(MarkHeaderVisible(settings), rating && header)
                << "rating " << rating << ", header " << header;
        }
    }
}

// A scale mark is named by the header text only when the header is on and its text is non-empty;
// otherwise a generic caption is used. Pass/fail always uses its own caption. An empty mark gives
// an empty line in every mode.
TEST(MarksTest, MarkLineNamesTheMarkInOneOfThreeForms) {
    struct Case {
        const char* what;
        bool rating;
        bool header;
        QByteArray headerText;
        QByteArray markText;
        QByteArray line;
    };
    const QByteArray grade = Cp1251(u"Оценка:");
    const QByteArray passed = Cp1251(u"Зачёт");
    const Case cases[] = {
        {"header text leads", true, true, grade, "4", Cp1251(u"Оценка: 4")},
        {"empty header text", true, true, "", "4", Cp1251(u"Оценка/балл: 4")},
        {"header off", true, false, grade, "0", Cp1251(u"Оценка/балл: 0")},
        {"pass/fail ignores the header", false, true, grade, passed, Cp1251(u"Результат: Зачёт")},
        {"fail", false, false, "", Cp1251(u"Незачёт"), Cp1251(u"Результат: Незачёт")},
        {"no mark on the scale", true, true, grade, "", ""},
        {"no mark with pass/fail", false, false, "", "", ""},
    };
    for (const Case& c : cases) {
        AppSettings settings = defaultMarking();
        settings.MarkRating = c.rating;
        settings.MarkHeader = c.header;
        settings.MarkHeaderText = c.headerText;
        EXPECT_EQ(MarkLine(settings, c.markText), c.line) << c.what;
    }
}

}  // namespace
}  // namespace quilmar
