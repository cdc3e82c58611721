#include "dialog_focus.h"

#include "dialog_keys.h"

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QPointer>
#include <QPushButton>
#include <QSet>
#include <QTimer>
#include <QWindow>

namespace fd::app {
namespace {

class DialogFocus : public QObject {
public:
    explicit DialogFocus(QApplication& app) : QObject(&app)
    {
        setObjectName(QStringLiteral("fd-dialog-focus"));
        app.installEventFilter(this);
        platform::passBlockedKeys([this](QWindow* target) { return dialogBlocking(target); });
    }

    bool eventFilter(QObject* object, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::Show:
            if (auto* dialog = qobject_cast<QDialog*>(object); dialog && dialog->isWindow())
                shown(*dialog);
            break;
        // Qt's own word for a window a modal one blocks, sent to the window itself.
        case QEvent::WindowBlocked:
            if (object->isWindowType())
                blocked_.insert(static_cast<QWindow*>(object));
            break;
        case QEvent::WindowUnblocked:
            if (object->isWindowType())
                blocked_.remove(static_cast<QWindow*>(object));
            break;
        default: break;
        }
        return false;
    }

private:
    void shown(QDialog& dialog)
    {
        if (QWindow* window = dialog.windowHandle(); window && !dialogs_.contains(window)) {
            dialogs_.insert(window);
            connect(window, &QObject::destroyed, this, [this, window] {
                dialogs_.remove(window);
                blocked_.remove(window);
            });
        }
        // Once shown: the dialog has then chosen its own focus, and on Windows a
        // hidden window is never asked to come to the front.
        QTimer::singleShot(0, &dialog, [d = QPointer<QDialog>(&dialog)] {
            if (!d || !d->isVisible())
                return;
            if (!d->focusWidget())
                focusFirstControl(*d);
            // A modal dialog Qt asks for itself; asked again, it changes nothing.
            if (!d->isActiveWindow())
                d->activateWindow();
        });
    }

    // The dialog shown over `target` that blocks it, where the program showed one.
    QWindow* dialogBlocking(QWindow* target) const
    {
        QWindow* modal = QGuiApplication::modalWindow();
        if (!target || !modal || !blocked_.contains(target) || !dialogs_.contains(modal) || !modal->isVisible())
            return nullptr;
        return modal;
    }

    QSet<QWindow*> dialogs_; // the windows of the dialogs shown so far, while they exist
    QSet<QWindow*> blocked_; // the windows a modal window blocks now
};

} // namespace

void giveDialogsTheKeyboard(QApplication& app)
{
    if (!app.findChild<DialogFocus*>(QStringLiteral("fd-dialog-focus"), Qt::FindDirectChildrenOnly))
        new DialogFocus(app);
}

void focusFirstControl(QDialog& dialog)
{
    const auto takes = [&dialog](QWidget* w, Qt::FocusPolicy policy) {
        return w->isVisibleTo(&dialog) && w->isEnabled() && (w->focusPolicy() & policy) == policy;
    };
    for (QPushButton* button : dialog.findChildren<QPushButton*>())
        if (button->isDefault() && takes(button, Qt::TabFocus)) {
            button->setFocus(Qt::ActiveWindowFocusReason);
            return;
        }
    for (QWidget* w = dialog.nextInFocusChain(); w && w != &dialog; w = w->nextInFocusChain())
        if (w->window() == &dialog && takes(w, Qt::TabFocus)) {
            w->setFocus(Qt::TabFocusReason);
            return;
        }
    dialog.setFocus(Qt::ActiveWindowFocusReason);
}

} // namespace fd::app
