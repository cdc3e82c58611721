#pragma once
// Keys typed while a dialog of the program comes up belong to that dialog.

#include <functional>

class QWindow;

namespace fd::platform {

// The dialog that keys reaching `target` belong to: the modal dialog that
// blocks `target`, where the program wants it to take the keyboard; null
// where there is none.
using DialogBlocking = std::function<QWindow*(QWindow* target)>;

// From the moment a modal dialog is shown until the window system has given it
// the keyboard, a key typed still reaches the window it blocks, and Qt drops
// keys that reach a blocked window: the Enter a teacher types as the question
// comes up would be lost, and only a second one would answer it. From this call
// on, such keys are handed to the dialog instead, in the order they were typed,
// and the dialog is given the keyboard (a program that has the focus may pass it
// to a window of its own). On X the window manager maps the dialog and moves
// the focus to it some milliseconds after the program asked; keys typed before
// the dialog is on screen are held until it is. Keys that reach a blocked
// window later, because the window manager left the focus behind, go to the
// dialog the same way. Call once, with the application. Nothing to do on
// Windows, where the windows a modal dialog blocks never have the keyboard
// focus, nor off X (a native Wayland window).
void passBlockedKeys(DialogBlocking dialogBlocking);

} // namespace fd::platform
