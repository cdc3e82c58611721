// The manual page's OPTIONS section names exactly the options of the
// program's table (program/options.h): an option added, renamed or dropped
// in one and not the other fails here.
#include "options.h"

#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>

namespace {

struct Names {
    std::set<std::string> longNames, letters;
};

// The names in the heads of the OPTIONS section's entries (the line after each .TP).
Names manualPageOptions(const std::string& page)
{
    Names out;
    std::istringstream in(page);
    std::string line;
    bool inOptions = false, head = false;
    const std::regex longName(R"(\\-\\-([a-z][a-z0-9-]*))"), letter(R"((?:^|[ "])\\-([a-zA-Z])\b)");
    while (std::getline(in, line)) {
        if (line.starts_with(".SH")) {
            inOptions = line == ".SH OPTIONS";
            continue;
        }
        if (!inOptions)
            continue;
        if (line == ".TP") {
            head = true;
            continue;
        }
        if (!head)
            continue;
        head = false;
        for (auto it = std::sregex_iterator(line.begin(), line.end(), longName); it != std::sregex_iterator(); ++it)
            out.longNames.insert((*it)[1]);
        for (auto it = std::sregex_iterator(line.begin(), line.end(), letter); it != std::sregex_iterator(); ++it)
            out.letters.insert((*it)[1]);
    }
    return out;
}

TEST(ManualPage, ListsExactlyTheOptionsOfTheTable)
{
    std::ifstream file(FD_MANUAL_PAGE);
    ASSERT_TRUE(file) << FD_MANUAL_PAGE;
    std::stringstream text;
    text << file.rdbuf();
    const Names page = manualPageOptions(text.str());

    Names table;
    for (const fd::program::Option& o : fd::program::Options) {
        if (o.hidden)
            continue;
        table.longNames.insert(std::string(o.name));
        if (!o.letter.empty())
            table.letters.insert(std::string(o.letter));
    }
    EXPECT_FALSE(page.longNames.empty()) << "no .SH OPTIONS section with .TP entries";
    EXPECT_EQ(page.longNames, table.longNames);
    EXPECT_EQ(page.letters, table.letters);
}

} // namespace
