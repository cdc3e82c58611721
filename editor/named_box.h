#pragma once
// A drop-down list heard by what it is for («верный вариант»), not by what it
// holds: Qt's own combo box gives its current text as its name on Linux, so a
// teacher with a screen reader would hear «вариант 2, список» and not know
// what the list is for. Its value is still the current text.

#include <QComboBox>

namespace fd::editor {

class NamedBox : public QComboBox {
    Q_OBJECT
public:
    NamedBox(const QString& accessibleName, QWidget* parent = nullptr);
};

} // namespace fd::editor
