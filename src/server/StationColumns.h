#pragma once

#include <array>

namespace quilmar {

// The columns of the station table in their order on screen.
enum StationColumn : int {
    kColumnNumber,
    kColumnId,
    kColumnName,
    kColumnTest,
    kColumnTime,
    kColumnAnswered,
    kColumnDonePercent,
    kColumnDoneBar,
    kColumnRight,
    kColumnRightPercent,
    kColumnRightBar,
    kColumnWrong,
    kColumnWrongPercent,
    kColumnWrongBar,
    kStationColumnCount
};

struct StationColumnInfo {
    const char16_t* caption;
    int width;      // pixels on screen at the window's design size
    bool bar;       // drawn as a bar of 0 to 100 instead of text
    bool autoSize;  // shares out the grid's spare width
};

inline constexpr std::array<StationColumnInfo, kStationColumnCount> kStationColumns{{
    {u"#", 30, false, false},
    {u"ID", 70, false, false},
    {u"Имя", 150, false, true},
    {u"Название теста", 103, false, true},
    {u"Время", 60, false, false},
    {u"Выполнено вопросов", 40, false, false},
    {u"Процент выполнения", 40, false, false},
    {u"Выполнено", 90, true, true},
    {u"Верных ответов", 40, false, false},
    {u"Процент верных", 40, false, false},
    {u"Верных", 90, true, true},
    {u"Неверных ответов", 40, false, false},
    {u"Процент неверных", 40, false, false},
    {u"Неверных", 90, true, true},
}};

}  // namespace quilmar
