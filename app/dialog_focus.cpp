#include "dialog_focus.h"

#include "dialog_keys.h"

#include <QApplication>
#include <QDialog>
#include <QEvent>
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
        platform::passBlockedKeys([this](QWindow* target) { return dialogBlocking(target); });
        // Installed after the platform's filter, so that it sees each event first (the
        // filter installed last is asked first): the platform asks here which windows
        // are blocked.
        app.installEventFilter(this);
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
            if (object->isWindowType()) {
                auto* window = static_cast<QWindow*>(object);
                watch(window);
                blocked_.insert(window);
            }
            break;
        case QEvent::WindowUnblocked:
            if (object->isWindowType())
                blocked_.remove(static_cast<QWindow*>(object));
            break;
        default: break;
        }
        return false;
    }

    // The dialog shown over `target` that blocks it, where the program showed one.
    QWindow* dialogBlocking(QWindow* target) const
    {
        QWindow* modal = QGuiApplication::modalWindow();
        if (!target || !modal || !blocked_.contains(target) || !dialogs_.contains(modal) || !modal->isVisible())
            return nullptr;
        return modal;
    }

private:
    void shown(QDialog& dialog)
    {
        if (QWindow* window = dialog.windowHandle()) {
            watch(window);
            dialogs_.insert(window);
        }
        // Qt asks the window system to activate a modal window as it maps it, and
        // gives the dialog's default or first control the focus once it is active;
        // a dialog that is not modal is asked for here, once it is shown (on Windows
        // a hidden window is never brought to the front).
        QTimer::singleShot(0, &dialog, [&dialog] {
            if (dialog.isVisible() && !dialog.isModal() && !dialog.isActiveWindow())
                dialog.activateWindow();
        });
    }

    // Taken out of the sets once `window` is gone.
    void watch(QWindow* window)
    {
        if (watched_.contains(window))
            return;
        watched_.insert(window);
        connect(window, &QObject::destroyed, this, [this, window] {
            watched_.remove(window);
            dialogs_.remove(window);
            blocked_.remove(window);
        });
    }

    QSet<QWindow*> dialogs_; // the windows of the dialogs shown so far, while they exist
    QSet<QWindow*> blocked_; // the windows a modal window blocks now
    QSet<QWindow*> watched_;
};

DialogFocus* installed()
{
    return qApp ? qApp->findChild<DialogFocus*>(QStringLiteral("fd-dialog-focus"), Qt::FindDirectChildrenOnly)
                : nullptr;
}

} // namespace

void giveDialogsTheKeyboard(QApplication& app)
{
    if (!installed())
        new DialogFocus(app);
}

QWindow* dialogTakingKeysOf(QWindow* target)
{
    const DialogFocus* focus = installed();
    return focus ? focus->dialogBlocking(target) : nullptr;
}

} // namespace fd::app
