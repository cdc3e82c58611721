#include "dialog_keys.h"

#include <QAbstractNativeEventFilter>
#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QInputEvent>
#include <QKeyEvent>
#include <QPointer>
#include <QTimer>
#include <QWindow>

#include <xcb/xcb.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <memory>
#include <vector>

namespace fd::platform {
namespace {

// A key event as the X server sends it: 32 bytes, as xcb_send_event takes them.
struct Key {
    std::array<char, 32> bytes;
    QPointer<QWindow> to; // the program's top-level window it reached

    const xcb_key_press_event_t& event() const { return *reinterpret_cast<const xcb_key_press_event_t*>(bytes.data()); }
    xcb_key_press_event_t& event() { return *reinterpret_cast<xcb_key_press_event_t*>(bytes.data()); }
    bool press() const { return (event().response_type & 0x7f) == XCB_KEY_PRESS; }
};
static_assert(sizeof(xcb_key_press_event_t) == 32);

// Qt reads the X server's events in batches and delivers the keys among them
// after the batch: a key typed just after the one that opens a dialog is
// already on its way to the window behind when the dialog blocks that window.
// So the keys on their way are kept in view (inFlight_) until Qt delivers them;
// the keys that reach a window a dialog blocks, at once or on their way, are
// held for the dialog until it is on screen, then handed to it.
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
        QCoreApplication::instance()->installEventFilter(this);
    }
    ~BlockedKeys() override { QCoreApplication::instance()->removeNativeEventFilter(this); }

    // The X server's events, as Qt reads them.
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
        Key key;
        std::memcpy(key.bytes.data(), event, key.bytes.size());
        key.to = topLevelOf(key.event().event);
        if (!key.to)
            return false;
        if (isBlocked(key.to)) {
            QWindow* dialog = dialogBlocking_(key.to);
            if (!dialog)
                return false; // Qt drops it: no dialog of the program's wants it
            hold(dialog, {key});
            return true; // Qt would drop it
        }
        inFlight_.push_back(key);
        // Keys Qt never delivers (an input method's) go with the next one it does.
        if (inFlight_.size() > 64)
            inFlight_.pop_front();
        return false;
    }

    // The keys as Qt delivers them, and the windows a modal one blocks.
    bool eventFilter(QObject* object, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::ShortcutOverride:
        case QEvent::KeyPress:
        case QEvent::KeyRelease: delivered(*static_cast<QKeyEvent*>(event)); break;
        // A click delivered: the keys typed before it that are still in view never will be.
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
            if (event->spontaneous())
                deliveredBefore(xcb_timestamp_t(static_cast<QInputEvent*>(event)->timestamp()));
            break;
        case QEvent::WindowBlocked:
            if (object->isWindowType()) {
                auto* window = static_cast<QWindow*>(object);
                if (!isBlocked(window))
                    blocked_.push_back(window);
                blocked(window);
            }
            break;
        case QEvent::WindowUnblocked:
            blocked_.erase(std::remove_if(blocked_.begin(), blocked_.end(),
                                          [object](const QPointer<QWindow>& w) { return !w || w == object; }),
                           blocked_.end());
            break;
        default: break;
        }
        return false;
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

    // A modal window blocks it now.
    bool isBlocked(QWindow* window) const
    {
        return std::any_of(blocked_.begin(), blocked_.end(),
                           [window](const QPointer<QWindow>& w) { return w == window; });
    }

    // A key Qt delivers is off its way, and so is every key before it.
    void delivered(const QKeyEvent& event)
    {
        const bool press = event.type() != QEvent::KeyRelease;
        const auto it = std::find_if(inFlight_.begin(), inFlight_.end(), [&](const Key& k) {
            return k.press() == press && k.event().detail == event.nativeScanCode() &&
                   k.event().time == xcb_timestamp_t(event.timestamp());
        });
        if (it != inFlight_.end())
            inFlight_.erase(inFlight_.begin(), it + 1);
    }

    void deliveredBefore(xcb_timestamp_t time)
    {
        inFlight_.erase(std::remove_if(inFlight_.begin(), inFlight_.end(),
                                       [time](const Key& k) { return int32_t(time - k.event().time) > 0; }),
                        inFlight_.end());
    }

    // A dialog has just blocked `window`: the keys on their way to it would be dropped.
    void blocked(QWindow* window)
    {
        QWindow* dialog = dialogBlocking_(window);
        if (!dialog)
            return;
        std::deque<Key> doomed;
        for (auto it = inFlight_.begin(); it != inFlight_.end();) {
            if (it->to == window) {
                doomed.push_back(*it);
                it = inFlight_.erase(it);
            } else {
                ++it;
            }
        }
        if (!doomed.empty())
            hold(dialog, doomed);
    }

    // Typed before those already held, or after them.
    void hold(QWindow* dialog, const std::deque<Key>& keys)
    {
        if (dialog != for_)
            held_.clear(); // keys for a dialog that has gone
        for_ = dialog;
        for (const Key& key : keys) {
            const auto later = std::find_if(held_.begin(), held_.end(), [&](const Key& k) {
                return int32_t(k.event().time - key.event().time) > 0;
            });
            held_.insert(later, key);
        }
        // Not here: the hand-over asks the server, and waits for it.
        QTimer::singleShot(0, this, &BlockedKeys::handOver);
        retry_.start();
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
        // come back to it; at the time of the latest key, which is after the last
        // focus change that left the focus in the blocked window.
        const xcb_timestamp_t latest =
            std::max_element(held_.begin(), held_.end(),
                             [](const Key& a, const Key& b) { return int32_t(b.event().time - a.event().time) > 0; })
                ->event()
                .time;
        xcb_set_input_focus(connection_, XCB_INPUT_FOCUS_PARENT, id, latest);
        for (Key& key : held_) {
            key.event().event = id;
            key.event().child = XCB_WINDOW_NONE;
            xcb_send_event(connection_, 0, id, key.press() ? XCB_EVENT_MASK_KEY_PRESS : XCB_EVENT_MASK_KEY_RELEASE,
                           key.bytes.data());
        }
        xcb_flush(connection_);
        held_.clear();
        retry_.stop();
    }

    xcb_connection_t* connection_;
    DialogBlocking dialogBlocking_;
    std::vector<QPointer<QWindow>> blocked_; // the windows a modal window blocks now
    std::deque<Key> inFlight_;               // passed on to Qt to a window not blocked, not yet delivered by it
    std::deque<Key> held_;                   // for the dialog for_, in the order typed
    QPointer<QWindow> for_;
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
