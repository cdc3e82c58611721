/*
 * Maps an answer number to its control and names objects after controls.
 */
#include "control_names.h"

#include <QObject>

#include <algorithm>

namespace fd::app {
Control answerControl(int n)
{
    constexpr Control answers[] = {Control::Answer1, Control::Answer2, Control::Answer3, Control::Answer4};
    // 0 gives Answer1 and 9 gives Answer4, so the index stays in range.
    return answers[std::clamp(n, 1, 4) - 1];
}

void nameAs(QObject* object, Control control) { object->setObjectName(QString::fromLatin1(controlName(control))); }

} // namespace fd::app
