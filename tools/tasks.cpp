// Questions and options of the ten tasks, in the typesetter's markup
// (see typeset.h). The pages carry no hint of which option is right.
#include "pictures.h"
#include "typeset.h"

#include <array>

namespace fdgen {
namespace {

struct TaskText {
    int height;
    const char16_t *question;
    std::array<const char16_t *, 4> options; // unused ones stay null
};

// The page heights are fixed by the window layout that shows them.
const TaskText kTasks[kTaskCount] = {
    {181, u"Какой является дробь {12/7}?", {u"правильной", u"неправильной"}},
    {220, u"Какая из дробей больше 1?", {u"{13/6}", u"{6/13}"}},
    {290,
     u"Какая из дробей {1/2}, {6/7}, {11/10}, {3/8} записана не\u00a0по\u00a0тому правилу, "
     u"по\u00a0которому записаны остальные?",
     {u"{1/2}", u"{6/7}", u"{11/10}", u"{3/8}"}},
    {227, u"Дробь {_x_/5} правильная, если\u00a0…",
     {u"_x_\u00a0— любое число", u"_x_ = 5 или _x_ < 5", u"_x_ = 5 или _x_ > 5", u"0 < _x_ < 5"}},
    {219, u"При каких значениях _a_ дробь {4/_a_} неправильная?",
     {u"1, 2, 3", u"1, 2, 3, 4", u"_a_ > 4", u"при любых"}},
    {197, u"Дроби {9/20}, {7/20}, {6/20}, {3/20} расположены\u00a0…",
     {u"в\u00a0порядке возрастания", u"в\u00a0порядке убывания", u"без порядка"}},
    {179, u"Правильная\u00a0ли дробь, если её числитель на\u00a012 меньше знаменателя?", {u"да", u"нет"}},
    {233,
     u"Сколько правильных дробей со\u00a0знаменателем\u00a07 расположено на\u00a0координатном луче "
     u"между дробями {1/7} и\u00a0{5/7}?",
     {u"одна", u"две", u"три", u"четыре"}},
    {234, u"Сколько минут составляют {6/5} часа?",
     {u"12\u00a0мин", u"10\u00a0мин", u"50\u00a0мин", u"72\u00a0мин"}},
    {219, u"Сколько килограммов составляют {7/10} тонны?",
     {u"70\u00a0кг", u"700\u00a0кг", u"7\u00a0кг", u"7000\u00a0кг"}},
};

} // namespace

QSize taskPageSize(int n)
{
    return QSize(730, kTasks[n - 1].height);
}

QImage drawTaskPage(int n)
{
    const TaskText &t = kTasks[n - 1];
    QStringList options;
    for (const char16_t *o : t.options)
        if (o)
            options << QString::fromUtf16(o);
    return composePage(QString::fromUtf16(t.question), options, taskPageSize(n));
}

} // namespace fdgen
