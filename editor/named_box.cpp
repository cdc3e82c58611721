/*
 * Gives one combo box class its own accessible interface. The first box constructed registers a
 * factory with Qt's accessibility layer, and that factory answers only for this class, matched by
 * its meta-object name. The interface keeps no copy of name, text or popup state: it reads them
 * from the widget on every query.
 */
#include "named_box.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QAccessibleWidget>

namespace fd::editor {
namespace {

class NamedBoxAccessible : public QAccessibleWidget {
public:
    explicit NamedBoxAccessible(QWidget* w) : QAccessibleWidget(w, QAccessible::ComboBox)
    {
        addControllingSignal(QStringLiteral("activated(int)"));
    }
    QString text(QAccessible::Text t) const override
    {
        const auto* box = static_cast<const QComboBox*>(widget());
        if (t == QAccessible::Name)
            return box->accessibleName();
        if (t == QAccessible::Value)
            return box->currentText();
        return QAccessibleWidget::text(t);
    }
    QAccessible::State state() const override
    {
        QAccessible::State s = QAccessibleWidget::state();
        s.expandable = true;
        s.expanded = static_cast<const QComboBox*>(widget())->view()->isVisible();
        return s;
    }
    QStringList actionNames() const override { return {showMenuAction(), pressAction()}; }
    void doAction(const QString& action) override
    {
        // Both actions open the list, since pressing a drop-down and showing its menu come to the
        // same thing.
        if (action == showMenuAction() || action == pressAction())
            static_cast<QComboBox*>(widget())->showPopup();
        else
            QAccessibleWidget::doAction(action);
    }
};

QAccessibleInterface* namedBoxFactory(const QString& className, QObject* object)
{
    // The string must match the class name with its namespaces. For other classes the null return
    // leaves Qt to try its other factories.
    if (className == QLatin1String("fd::editor::NamedBox") && object && object->isWidgetType())
        return new NamedBoxAccessible(static_cast<QWidget*>(object));
    return nullptr;
}

} // namespace

NamedBox::NamedBox(const QString& accessibleName, QWidget* parent) : QComboBox(parent)
{
    // A function-local static runs its initialiser once, so a second box does not install the
    // factory again.
    static const bool installed = [] {
        QAccessible::installFactory(namedBoxFactory);
        return true;
    }();
    (void)installed;
    setAccessibleName(accessibleName);
}

} // namespace fd::editor
