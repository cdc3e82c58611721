#pragma once
// The columns of the class's rounds, in one table: the window's table, its
// printed pages and the rounds sheet of both exports (.xlsx and .csv) take
// their headers, their order and their number from it, as the tests do. The
// tasks sheet's columns follow, led by the rounds' columns that say whose task
// it is. Standard library only.

#include <array>
#include <cstddef>
#include <string_view>

namespace fd::results {

// What a column's cells hold.
enum class CellKind {
    Text,     // words: a name, a class, «да» or «нет», what does not fit
    Count,    // a whole number (the window may show it as «8 из 10»)
    Seconds,  // a time: «6:38» in the window, seconds to a tenth in the sheets
    DateTime, // a date and a time: a date cell in the .xlsx
};

// Its name in the list the tests read (fd_make_results --columns).
constexpr std::string_view keyOf(CellKind kind)
{
    switch (kind) {
    case CellKind::Text: return "text";
    case CellKind::Count: return "count";
    case CellKind::Seconds: return "seconds";
    case CellKind::DateTime: return "datetime";
    }
    return {};
}

// What a round's column tells, whatever its place.
enum class RoundField { Pupil, Class, Lesson, Started, Finished, Tasks, FirstTry, Errors, Time, Attempt, Marks };

struct RoundColumn {
    RoundField field;
    std::string_view window; // its header in the window's table and on its printed pages; empty: not there
    std::string_view sheet;  // its header in the rounds sheet of both exports; empty: not there
    CellKind kind;
    int width; // the window's first width for it, in pixels of its 13 px face (at least its header's); 0: the table's
               // own
};

// In the order they stand, one a field, in the fields' order.
inline constexpr std::array<RoundColumn, 11> RoundColumns{{
    {RoundField::Pupil, "Ученик", "Ученик", CellKind::Text, 200},
    {RoundField::Class, "Класс", "Класс", CellKind::Text, 60},
    {RoundField::Lesson, "Урок", "Урок", CellKind::Text, 230},
    {RoundField::Started, "Начало", "Начало", CellKind::DateTime, 130},
    {RoundField::Finished, "Закончено", "Закончено", CellKind::Text, 90},
    {RoundField::Tasks, "", "Заданий", CellKind::Count, 0},
    {RoundField::FirstTry, "Верно с первого раза", "Верно с первого раза", CellKind::Count, 150},
    {RoundField::Errors, "Ошибки", "Ошибки", CellKind::Count, 70},
    {RoundField::Time, "Время", "Время, с", CellKind::Seconds, 64},
    {RoundField::Attempt, "Попытка", "", CellKind::Count, 76},
    {RoundField::Marks, "Не сходится", "", CellKind::Text, 0},
}};

// After the rounds sheet's columns, one a task of the lesson file: «Задание 1»
// … «Задание N», the wrong picks on it before the right one.
inline constexpr std::string_view PerTaskHeader = "Задание ";
inline constexpr CellKind PerTaskKind = CellKind::Count;

constexpr const RoundColumn& columnOf(RoundField field) { return RoundColumns[std::size_t(field)]; }

// Where a round's columns are shown.
enum class Where { Window, Sheet };

constexpr std::string_view headerIn(Where where, const RoundColumn& column)
{
    return where == Where::Window ? column.window : column.sheet;
}

constexpr std::size_t columnCountIn(Where where)
{
    std::size_t n = 0;
    for (const RoundColumn& column : RoundColumns)
        n += headerIn(where, column).empty() ? 0 : 1;
    return n;
}

template <Where W>
constexpr std::array<RoundField, columnCountIn(W)> fieldsIn()
{
    std::array<RoundField, columnCountIn(W)> fields{};
    std::size_t n = 0;
    for (const RoundColumn& column : RoundColumns)
        if (!headerIn(W, column).empty())
            fields[n++] = column.field;
    return fields;
}

// The fields of the window's columns and of the rounds sheet's, in their order.
inline constexpr auto WindowFields = fieldsIn<Where::Window>();
inline constexpr auto SheetFields = fieldsIn<Where::Sheet>();

// A field's column there; -1 where it is not shown there.
constexpr int placeIn(Where where, RoundField field)
{
    const auto find = [field](const auto& fields) {
        for (std::size_t i = 0; i < fields.size(); ++i)
            if (fields[i] == field)
                return int(i);
        return -1;
    };
    return where == Where::Window ? find(WindowFields) : find(SheetFields);
}

// The columns that lead each row of the tasks sheet: whose task it is.
inline constexpr std::array<RoundField, 4> TaskOwnerFields{RoundField::Pupil, RoundField::Class, RoundField::Lesson,
                                                           RoundField::Started};

struct TaskColumn {
    std::string_view sheet;
    CellKind kind;
};

// The tasks sheet's columns after those: one row a task shown.
inline constexpr std::array<TaskColumn, 10> TaskColumns{{
    {"По порядку", CellKind::Count},          // its place in the round
    {"Задание", CellKind::Count},             // its number in the lesson file
    {"Текст задания", CellKind::Text},        // one plain line
    {"Нажаты кнопки", CellKind::Text},        // the buttons pressed, in order: «2, 1»
    {"Варианты по файлу", CellKind::Text},    // the same options by the file's numbers
    {"Верно с первого раза", CellKind::Text}, // «да», «нет»
    {"Решено", CellKind::Text},               // «да», «нет»
    {"Ошибки", CellKind::Count},              // the wrong picks
    {"Время, с", CellKind::Seconds},          // to a tenth
    {"Вид ошибки", CellKind::Text},           // the mistakes' names
}};

static_assert(
    [] {
        for (std::size_t i = 0; i < RoundColumns.size(); ++i)
            if (RoundColumns[i].field != RoundField(i))
                return false;
        return true;
    }(),
    "columnOf finds a field's column by its place");
static_assert(
    [] {
        for (RoundField field : TaskOwnerFields)
            if (placeIn(Where::Sheet, field) < 0)
                return false;
        return true;
    }(),
    "the tasks sheet's leading columns are the rounds sheet's");

} // namespace fd::results
