#include "dialog_keys.h"

#include <QAbstractNativeEventFilter>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QPointer>
#include <QTimer>
#include <QWindow>

#include <xcb/xcb.h>

#include <array>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

namespace fd::platform {
namespace {

// A key event as the X server sends it: 32 bytes, as xcb_send_event takes them.
using KeyEvent = std::array<char, 32>;
static_assert(sizeof(xcb_key_press_event_t) == sizeof(KeyEvent));

class BlockedKeys : public QObject, public QAbstractNativeEventFilter {
public:
    BlockedKeys(xcb_connection_t* connection, DialogBlocking dialogBlocking)
        : QObject(QCoreApplication::instance()), connection_(connection), dialogBlocking_(std::move(dialogBlocking))
    {
        // A dialog the window manager is slow to map: tried again now and then, in
        // case the event that tells it is on screen went to Qt unseen.
        retry_.setInterval(50);
        connect(&retry_, &QTimer::timeout, this, &BlockedKeys::handOver);
        QCoreApplication::instance()->installNativeEventFilter(this);
    }
    ~BlockedKeys() override { QCoreApplication::instance()->removeNativeEventFilter(this); }

    bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override
    {
        if (type != "xcb_generic_event_t")
            return false;
        const auto* event = static_cast<const xcb_generic_event_t*>(message);
        const uint8_t kind = event->response_type & 0x7f;
        if (kind == XCB_EXPOSE || kind == XCB_MAP_NOTIFY) {
            if (!held_.empty())
                QTimer::singleShot(0, this, &BlockedKeys::handOver); // after Qt has seen it too
            return false;
        }
        if (kind != XCB_KEY_PRESS && kind != XCB_KEY_RELEASE)
            return false;
        const auto* key = reinterpret_cast<const xcb_key_press_event_t*>(event);
        QWindow* dialog = dialogBlocking_(topLevelOf(key->event));
        if (!dialog)
            return false;
        if (dialog != for_)
            held_.clear(); // keys for a dialog that has gone
        for_ = dialog;
        KeyEvent copy;
        std::memcpy(copy.data(), key, copy.size());
        held_.push_back(copy);
        latest_ = key->time;
        // Not here: the hand-over asks the server, and waits for it.
        QTimer::singleShot(0, this, &BlockedKeys::handOver);
        retry_.start();
        return true; // Qt would drop it
    }

private:
    static QWindow* topLevelOf(xcb_window_t id)
    {
        for (QWindow* w : QGuiApplication::allWindows()) {
            if (w->handle() && xcb_window_t(w->winId()) == id) {
                while (w->parent())
                    w = w->parent();
                return w;
            }
        }
        return nullptr;
    }

    bool viewable(xcb_window_t id) const
    {
        std::unique_ptr<xcb_get_window_attributes_reply_t, decltype(&std::free)> attributes(
            xcb_get_window_attributes_reply(connection_, xcb_get_window_attributes(connection_, id), nullptr),
            &std::free);
        return attributes && attributes->map_state == XCB_MAP_STATE_VIEWABLE;
    }

    void handOver()
    {
        if (held_.empty() || !for_ || !for_->isVisible() || !for_->handle()) {
            // Asked and answered, or closed, before it was on screen: its keys go with it.
            held_.clear();
            retry_.stop();
            return;
        }
        const auto id = xcb_window_t(for_->winId());
        if (!viewable(id)) // the focus can go only to a window on screen
            return;
        // The focus first, so that Qt has the dialog's focus-in before the keys
        // come back to it; the time of the latest key, which is after the last
        // focus change that left the focus in the blocked window.
        xcb_set_input_focus(connection_, XCB_INPUT_FOCUS_PARENT, id, latest_);
        for (KeyEvent& key : held_) {
            auto* event = reinterpret_cast<xcb_key_press_event_t*>(key.data());
            const bool press = (event->response_type & 0x7f) == XCB_KEY_PRESS;
            event->event = id;
            event->child = XCB_WINDOW_NONE;
            xcb_send_event(connection_, 0, id, press ? XCB_EVENT_MASK_KEY_PRESS : XCB_EVENT_MASK_KEY_RELEASE,
                           key.data());
        }
        xcb_flush(connection_);
        held_.clear();
        retry_.stop();
    }

    xcb_connection_t* connection_;
    DialogBlocking dialogBlocking_;
    std::vector<KeyEvent> held_;
    QPointer<QWindow> for_;
    xcb_timestamp_t latest_ = XCB_CURRENT_TIME;
    QTimer retry_;
};

} // namespace

void passBlockedKeys(DialogBlocking dialogBlocking)
{
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    if (!x11 || !x11->connection())
        return;
    new BlockedKeys(x11->connection(), std::move(dialogBlocking));
}

} // namespace fd::platform
