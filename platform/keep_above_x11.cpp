/*
 * Raises a window again when X reports it covered and no window manager is there to do it. A
 * native event filter watches for visibility events of that window and puts the real check off to
 * the event loop. The check then asks the X server about the window manager and the stacking
 * order, and raises the window at a limited pace. The filter shares Qt's own X connection and
 * lives as long as the window it serves.
 */
#include "keep_above.h"

#include <QAbstractNativeEventFilter>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QRect>
#include <QTimer>
#include <QWidget>

#include <xcb/xcb.h>

#include <cstdlib>
#include <memory>

namespace fd::platform {
namespace {

// xcb replies are allocated with malloc and belong to the caller, so they are released with free;
// a failed request gives a null one.
template <class T>
using Reply = std::unique_ptr<T, decltype(&std::free)>;

template <class T>
Reply<T> reply(T* r)
{
    return Reply<T>(r, &std::free);
}

class KeepAbove : public QObject, public QAbstractNativeEventFilter {
public:
    KeepAbove(QWidget* window, xcb_connection_t* connection)
        : QObject(window), window_(window), connection_(connection), id_(xcb_window_t(window->winId()))
    {
        const xcb_setup_t* setup = xcb_get_setup(connection_);
        root_ = xcb_setup_roots_iterator(setup).data->root;
        const char name[] = "_NET_SUPPORTING_WM_CHECK";
        if (auto atom = reply(xcb_intern_atom_reply(
                connection_, xcb_intern_atom(connection_, 0, sizeof name - 1, name), nullptr)))
            wmCheck_ = atom->atom;
        // Qt does not ask for visibility changes; ask for them beside what it asks for.
        if (auto attributes = reply(
                xcb_get_window_attributes_reply(connection_, xcb_get_window_attributes(connection_, id_), nullptr))) {
            // Setting the mask replaces this client's whole selection on the window, so the bits
            // Qt chose are kept; without them Qt would lose its events.
            const uint32_t mask = attributes->your_event_mask | XCB_EVENT_MASK_VISIBILITY_CHANGE;
            xcb_change_window_attributes(connection_, id_, XCB_CW_EVENT_MASK, &mask);
            xcb_flush(connection_);
        }
        QCoreApplication::instance()->installNativeEventFilter(this);
    }
    ~KeepAbove() override { QCoreApplication::instance()->removeNativeEventFilter(this); }

    bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override
    {
        if (type != "xcb_generic_event_t")
            return false;
        const auto* event = static_cast<const xcb_generic_event_t*>(message);
        // The top bit only marks events sent by another client with SendEvent, so it is masked off
        // before the type is compared.
        if ((event->response_type & 0x7f) != XCB_VISIBILITY_NOTIFY)
            return false;
        const auto* visibility = reinterpret_cast<const xcb_visibility_notify_event_t*>(event);
        if (visibility->window == id_ && visibility->state != XCB_VISIBILITY_UNOBSCURED)
            // After the event is handled: the checks below ask the server and wait for it.
            QTimer::singleShot(0, this, &KeepAbove::raiseIfCovered);
        return false;
    }

private:
    bool windowManagerRunning() const
    {
        if (wmCheck_ == XCB_ATOM_NONE)
            return false;
        // Asks for one 32-bit unit at most: only the property's presence on the root window
        // counts, not its value.
        auto property = reply(xcb_get_property_reply(
            connection_, xcb_get_property(connection_, 0, root_, wmCheck_, XCB_ATOM_WINDOW, 0, 1), nullptr));
        return property && xcb_get_property_value_length(property.get()) > 0;
    }

    QRect geometryOf(xcb_window_t id) const
    {
        auto g = reply(xcb_get_geometry_reply(connection_, xcb_get_geometry(connection_, id), nullptr));
        // X's width and height leave out the border: 100 wide with a border of 2 covers 104. A
        // window that has gone gives a null rectangle, which intersects nothing.
        return g ? QRect(g->x, g->y, g->width + 2 * g->border_width, g->height + 2 * g->border_width) : QRect();
    }

    // An ordinary window of another program is mapped above ours, over it.
    bool coveredByAWindow() const
    {
        auto tree = reply(xcb_query_tree_reply(connection_, xcb_query_tree(connection_, root_), nullptr));
        if (!tree)
            return false;
        const xcb_window_t* children = xcb_query_tree_children(tree.get()); // bottom to top
        const int count = xcb_query_tree_children_length(tree.get());
        // If our window is not among the root's children, this stays at count, the loop below has
        // nothing to visit and the answer is false.
        int ours = count;
        for (int i = 0; i < count; ++i)
            if (children[i] == id_)
                ours = i;
        const QRect area = geometryOf(id_);
        for (int i = ours + 1; i < count; ++i) {
            auto attributes = reply(xcb_get_window_attributes_reply(
                connection_, xcb_get_window_attributes(connection_, children[i]), nullptr));
            if (attributes && attributes->map_state == XCB_MAP_STATE_VIEWABLE && !attributes->override_redirect &&
                geometryOf(children[i]).intersects(area))
                return true;
        }
        return false;
    }

    void raiseIfCovered()
    {
        if (!window_->isVisible() || windowManagerRunning() || !coveredByAWindow())
            return;
        // Two programs doing this would take turns on top; keep that to a slow pace.
        if (lastRaise_.isValid() && lastRaise_.elapsed() < MinRaiseIntervalMs) {
            // With 100 ms gone since the last raise, this waits another 150, then runs every check
            // again, as the cover may have left by then.
            QTimer::singleShot(MinRaiseIntervalMs - int(lastRaise_.elapsed()), this, &KeepAbove::raiseIfCovered);
            return;
        }
        lastRaise_.start();
        window_->raise();
    }

    static constexpr int MinRaiseIntervalMs = 250;
    QWidget* window_;
    xcb_connection_t* connection_;
    xcb_window_t id_;
    xcb_window_t root_ = XCB_WINDOW_NONE;
    xcb_atom_t wmCheck_ = XCB_ATOM_NONE;
    QElapsedTimer lastRaise_;
};

} // namespace

void keepAboveWithoutWindowManager(QWidget* window)
{
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    if (!x11 || !x11->connection() || !window->isWindow())
        return;
    // The window is its QObject parent and deletes it.
    new KeepAbove(window, x11->connection());
}

} // namespace fd::platform
