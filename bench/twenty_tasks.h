#pragma once
// The lesson the benchmarks read, check, draw and edit: twenty tasks of the
// kinds a teacher writes (fractions, italics, two to four options, one
// wrapping question), as a TOML file's text.

#include <string>

namespace fd::bench {

inline std::string twentyTasks()
{
    std::string out = "topic = \"Сравнение дробей\"\n";
    const char* tasks[] = {
        "question = \"Какая из дробей больше: {3/7} или {5/7}?\"\noptions = [\"{3/7}\", \"{5/7}\", \"они равны\"]\nanswer = 2\n",
        "question = \"Сравните дроби {2/3} и\\u00A0{2/5}.\"\noptions = [\"{2/3} > {2/5}\", \"{2/3} < {2/5}\", \"{2/3} = {2/5}\"]\nanswer = 1\n",
        "question = \"При каких значениях _a_ дробь {4/_a_} неправильная?\"\noptions = [\"1, 2, 3\", \"1, 2, 3, 4\", \"_a_ > 4\", \"при любых\"]\nanswer = 2\n",
        "question = \"В каком ряду дроби {1/2}, {1/3}, {1/4} записаны в\\u00A0порядке возрастания? Подумайте и выберите один из вариантов ниже.\"\noptions = [\"{1/4}, {1/3}, {1/2}\", \"{1/2}, {1/3}, {1/4}\"]\nanswer = 1\n",
    };
    for (int i = 0; i < 20; ++i)
        out += std::string("\n[[task]]\n") + tasks[i % 4];
    return out;
}

} // namespace fd::bench
