#include "dialog_keys.h"

#include <QAbstractNativeEventFilter>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QWindow>

#include <windows.h>

namespace fd::platform {
namespace {

// Windows hands a typed key to the window that has the focus when the program
// reads it, and showing a modal dialog gives it the focus at once; a key still
// posted to a window the dialog blocks (Wine routes keys by the X focus, which
// follows the window manager) is posted again to the dialog, which is made the
// foreground window: a program that owns the foreground window may pass it to
// a window of its own.
class BlockedKeys : public QObject, public QAbstractNativeEventFilter {
public:
    explicit BlockedKeys(DialogBlocking dialogBlocking)
        : QObject(QCoreApplication::instance()), dialogBlocking_(std::move(dialogBlocking))
    {
        QCoreApplication::instance()->installNativeEventFilter(this);
    }
    ~BlockedKeys() override { QCoreApplication::instance()->removeNativeEventFilter(this); }

    bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override
    {
        if (type != "windows_generic_MSG")
            return false;
        const MSG* msg = static_cast<const MSG*>(message);
        switch (msg->message) {
        case WM_KEYDOWN:
        case WM_KEYUP:
        case WM_SYSKEYDOWN:
        case WM_SYSKEYUP:
        case WM_CHAR:
        case WM_SYSCHAR: break;
        default: return false;
        }
        QWindow* dialog = dialogBlocking_(topLevelOf(msg->hwnd));
        if (!dialog || !dialog->handle())
            return false;
        const auto hwnd = reinterpret_cast<HWND>(dialog->winId());
        if (GetForegroundWindow() != hwnd)
            SetForegroundWindow(hwnd);
        SetFocus(hwnd);
        // Read again, after what is queued now, for the dialog: it is translated
        // into characters there, as it was not here.
        PostMessageW(hwnd, msg->message, msg->wParam, msg->lParam);
        return true; // Qt would drop it
    }

private:
    static QWindow* topLevelOf(HWND hwnd)
    {
        if (!hwnd)
            return nullptr;
        const HWND root = GetAncestor(hwnd, GA_ROOT);
        for (QWindow* w : QGuiApplication::allWindows())
            if (w->handle() && (reinterpret_cast<HWND>(w->winId()) == hwnd || reinterpret_cast<HWND>(w->winId()) == root)) {
                while (w->parent())
                    w = w->parent();
                return w;
            }
        return nullptr;
    }

    DialogBlocking dialogBlocking_;
};

} // namespace

void passBlockedKeys(DialogBlocking dialogBlocking) { new BlockedKeys(std::move(dialogBlocking)); }

} // namespace fd::platform
