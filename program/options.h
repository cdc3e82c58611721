#pragma once
// The program's options, in one table: the parser, --help, the manual page's
// test and the start-up test all read it, so none of them can drift from the
// others. Adding an option is one row here, and, for a job, its case in
// main.cpp's dispatch; an option that changes how a job is done is read where
// it is used, with CommandLine::has or CommandLine::value.

#include <array>
#include <cstddef>
#include <string_view>

namespace fd::program {

// What the program does instead of, or as, the pupil's window. One job a run.
enum class Job { Window, Check, Pictures, Spoken, Edit, Expand, Results, Help, Version };

struct Option {
    std::string_view name;        // written with two dashes: --name
    std::string_view letter;      // also written -letter; empty: none
    std::string_view valueName;   // the value it takes, as --help names it; empty: it takes none
    std::string_view description; // for --help, in Russian
    // What it is for: the job it asks for, or Job::Window for an option that
    // only changes how the job is done.
    Job job = Job::Window;
    bool needsFile = false; // the job needs a lesson FILE
    bool hidden = false;    // a second name of another row: kept out of --help and the manual page
};

inline constexpr std::array Options{
    Option{"check", "", "",
           "Только проверить ФАЙЛ: напечатать все ошибки с их строкой и столбцом; код выхода 0, если ошибок нет, "
           "иначе 1.",
           Job::Check, true},
    Option{"pictures", "", "ПАПКА",
           "Записать рисунок каждого задания из ФАЙЛА в ПАПКУ (task01.png, task02.png, …, и вдвое крупнее для "
           "печати: task01@2x.png, …) и выйти.",
           Job::Pictures, true},
    Option{"spoken", "", "",
           "Напечатать, что услышит ученик с программой экранного доступа, когда на экране появится каждое задание "
           "ФАЙЛА (без файла — встроенного урока), и выйти; ошибки в файле — как у --check.",
           Job::Spoken},
    Option{"expand", "", "",
           "Напечатать урок из ФАЙЛА, в котором каждый блок [[generate]] выписан обычными заданиями [[task]]: "
           "вариант, чтобы распечатать или поправить вручную, и выйти.",
           Job::Expand, true},
    Option{"seed", "", "N",
           "Задания блоков [[generate]] для --expand, --pictures и --spoken вытянуть из числа N (целого, от 0): "
           "с тем же N — те же задания."},
    Option{"edit", "", "", "Открыть ФАЙЛ в редакторе уроков (без файла или если его ещё нет — новый урок).", Job::Edit},
    Option{"results", "", "",
           "Открыть окно учителя с результатами учеников из ПАПКИ, названной вместо ФАЙЛА (без неё — из последней "
           "открытой).",
           Job::Results},
    Option{"export", "", "ТАБЛИЦА",
           "С --results ПАПКА: без окна записать результаты в ТАБЛИЦУ (.xlsx или .csv) и выйти; каждый "
           "непрочитанный файл — в поток ошибок с причиной.",
           Job::Results, true},
    Option{"results-folder", "", "ПАПКА",
           "Записывать результат каждого ученика в ПАПКУ (вместо папки results_folder из ФАЙЛА; и для встроенного "
           "урока); перед уроком спросить фамилию, имя и класс."},
    Option{"verbose", "", "", "К каждой ошибке записи в ФАЙЛЕ добавить и слова разборщика TOML (по-английски)."},
    Option{"help", "h", "", "Показать эту справку и выйти.", Job::Help},
    Option{"help-all", "", "", "", Job::Help, false, true},
    Option{"version", "v", "", "Показать версию программы и выйти.", Job::Version},
};

// Each name and letter once; every row --help shows says what it does.
constexpr bool wellFormed()
{
    for (std::size_t i = 0; i < Options.size(); ++i) {
        if (Options[i].name.empty() || (!Options[i].hidden && Options[i].description.empty()))
            return false;
        for (std::size_t k = 0; k < i; ++k)
            if (Options[k].name == Options[i].name ||
                (!Options[i].letter.empty() && Options[k].letter == Options[i].letter))
                return false;
    }
    return true;
}
static_assert(wellFormed(), "program/options.h: an option named twice, or one shown in --help without a description");

// The row of that name, or nullptr.
constexpr const Option* optionNamed(std::string_view name)
{
    for (const Option& o : Options)
        if (o.name == name)
            return &o;
    return nullptr;
}

} // namespace fd::program
