#pragma once
// Staying above other windows where no window manager does it.

class QWidget;

namespace fd::platform {

// On X with no window manager running, nothing acts on a window's "stay on top"
// hint: another program's window mapped or raised over the lesson would cover
// it. From here on `window` raises itself again whenever X reports it covered by
// another program's ordinary window while no window manager is running. Menus
// and tooltips (override-redirect windows) are left over it, and where a window
// manager runs nothing changes. Does nothing off X, and nothing on Windows, whose
// own window manager always keeps a stay-on-top window above. Call once the window exists.
void keepAboveWithoutWindowManager(QWidget* window);

} // namespace fd::platform
