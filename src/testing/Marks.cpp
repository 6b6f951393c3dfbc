#include "testing/Marks.h"

#include "base/Cp1251.h"

#include <array>
#include <cmath>
#include <optional>

namespace quilmar {
namespace {

// The threshold of mark K at index K - 1.
constexpr std::array<qint32 AppSettings::*, 12> kThresholds = {
    &AppSettings::Mark1, &AppSettings::Mark2,  &AppSettings::Mark3,  &AppSettings::Mark4,
    &AppSettings::Mark5, &AppSettings::Mark6,  &AppSettings::Mark7,  &AppSettings::Mark8,
    &AppSettings::Mark9, &AppSettings::Mark10, &AppSettings::Mark11, &AppSettings::Mark12,
};

constexpr qint32 kUnusedThreshold = 0;

// Thresholds need not rise with the mark, so the whole scale is searched: the largest mark
// reached, else one below the smallest mark in use. Nothing when no mark is in use.
std::optional<int> markOnScale(const AppSettings& settings, int percent) {
    std::optional<int> reached;
    std::optional<int> smallestUsed;
    for (int mark = 1; mark <= static_cast<int>(kThresholds.size()); ++mark) {
        const qint32 threshold = settings.*kThresholds[mark - 1];
        if (threshold == kUnusedThreshold) {
            continue;
        }
        smallestUsed = smallestUsed.value_or(mark);
        if (threshold <= percent) {
            reached = mark;
        }
    }
    if (reached.has_value()) {
        return reached;
    }
    if (smallestUsed.has_value()) {
        return *smallestUsed - 1;
    }
    return std::nullopt;
}

GivenMark scaleMark(const AppSettings& settings, int percent) {
    const std::optional<int> mark = markOnScale(settings, percent);
    if (!mark.has_value()) {
        return {};
    }
    const QByteArray text = QByteArray::number(*mark);
    return {text, "mark" + text + ".png"};
}

GivenMark passOrFail(const AppSettings& settings, int percent) {
    if (percent < settings.MarkPass) {
        return {Cp1251(u"Незачёт"), "markfail.png"};
    }
    return {Cp1251(u"Зачёт"), "markpass.png"};
}

}  // namespace

int Percent(int rightCount, int questionCount) {
    if (questionCount == 0) {
        return 0;
    }
    // Divided first, then scaled in extended precision: 23 of 40 then comes to exactly 57.5
    // and rounds to 58, where double precision would fall just short of the half.
    const long double share = static_cast<long double>(rightCount) / questionCount;
    return static_cast<int>(std::nearbyintl(share * 100));
}

GivenMark MarkForPercent(const AppSettings& settings, int percent) {
    if (!settings.Mark) {
        return {};
    }
    return settings.MarkRating ? scaleMark(settings, percent) : passOrFail(settings, percent);
}

bool MarkHeaderVisible(const AppSettings& settings) {
    return settings.MarkRating && settings.MarkHeader;
}

QByteArray MarkLine(const AppSettings& settings, const QByteArray& markText) {
    if (markText.isEmpty()) {
        return {};
    }
    if (!settings.MarkRating) {
        return Cp1251(u"Результат: ") + markText;
    }
    if (settings.MarkHeader && !settings.MarkHeaderText.isEmpty()) {
        return settings.MarkHeaderText + ' ' + markText;
    }
    return Cp1251(u"Оценка/балл: ") + markText;
}

}  // namespace quilmar
