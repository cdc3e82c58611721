/*
 * Serves the built-in tasks by number and turns their marked-up words into plain sentences to be
 * read aloud. taskAt() looks a task up in a table built on first use, and the two spoken functions
 * follow that task's text pointer and pass the words through plain().
 */
#include "task_bank.h"

#include "embedded.h"

#include <algorithm>
#include <array>
#include <string>

namespace fd::drill {
namespace {

using assets::taskPictureBytes;

// The answer key lives here and only here.
const std::array<Task, TaskCount>& bank()
{
    // taskAt() finds a row by position, so row n must carry number n, picture n and text n - 1.
    static const std::array<Task, TaskCount> tasks{{
        {1, "Img_z1", taskPictureBytes(1), 2, &TaskTexts[0]},
        {2, "Img_z2", taskPictureBytes(2), 1, &TaskTexts[1]},
        {3, "Img_z3", taskPictureBytes(3), 3, &TaskTexts[2]},
        {4, "Img_z4", taskPictureBytes(4), 4, &TaskTexts[3]},
        {5, "Img_z5", taskPictureBytes(5), 2, &TaskTexts[4]},
        {6, "Img_z6", taskPictureBytes(6), 2, &TaskTexts[5]},
        {7, "Img_z7", taskPictureBytes(7), 1, &TaskTexts[6]},
        {8, "Img_z8", taskPictureBytes(8), 3, &TaskTexts[7]},
        {9, "Img_z9", taskPictureBytes(9), 4, &TaskTexts[8]},
        {10, "Img_z10", taskPictureBytes(10), 2, &TaskTexts[9]},
    }};
    return tasks;
}

// Markup to plain words: fractions keep their slash, italics and no-break spaces go.
std::string plain(std::string_view markup)
{
    static constexpr std::string_view NoBreakSpace = "\u00a0";
    std::string out;
    for (std::size_t i = 0; i < markup.size();) {
        // The no-break space takes several bytes in UTF-8, so it is matched whole before the
        // single-byte step. Other bytes are copied one by one, which keeps Cyrillic letters intact
        // because the dropped signs are ASCII. "{12/7}" gives "12/7".
        if (markup.substr(i, NoBreakSpace.size()) == NoBreakSpace) {
            out += ' ';
            i += NoBreakSpace.size();
        } else {
            const char c = markup[i++];
            if (c != '{' && c != '}' && c != '_')
                out += c;
        }
    }
    return out;
}

} // namespace

std::string spokenQuestion(const Task& task)
{
    return "Задание " + std::to_string(task.number) + ". " + plain(task.text->question);
}

std::string spokenOptions(const Task& task)
{
    const TaskText& text = *task.text;
    std::string out = "Варианты ответа: ";
    // optionCount sets the end, not the array size, so empty slots are not read out. Task 7 gives
    // "Варианты ответа: 1) да; 2) нет."
    for (int i = 0; i < text.optionCount; ++i) {
        if (i > 0)
            out += "; ";
        out += std::to_string(i + 1) + ") " + plain(text.options[static_cast<std::size_t>(i)]);
    }
    return out + ".";
}

const Task& taskAt(int n)
{
    // 0 gives task 1 and 11 gives task 10. The reference stays valid because the table is static.
    return bank()[static_cast<std::size_t>(std::clamp(n, 1, TaskCount) - 1)];
}

} // namespace fd::drill
