#pragma once
// Every dialog the program shows takes the keyboard as it comes up.

class QApplication;
class QWindow;

namespace fd::app {

// From here on each dialog the program shows (a QDialog window: the editor's
// and the results window's messages, Qt's own file dialogs, the pupil's name
// dialog) takes the keyboard: keys typed while it comes up, which would reach
// the window it blocks, are handed to it (platform/dialog_keys.h), so that an
// Enter typed the moment a question appears answers it; and one that is not
// modal, which Qt does not activate itself, is made the active window. Other
// windows, the drill's own among them, are left as they are. Once is enough:
// prepareApplication does it; a second call changes nothing.
void giveDialogsTheKeyboard(QApplication& app);

// The dialog that keys reaching `target` are handed to: the modal dialog on
// show that blocks `target`. Null where there is none: no modal window, a modal
// window that is no dialog (the editor's trial of the drill), or `target` not
// blocked by it (the dialog itself, its menus, a window a window-modal dialog
// leaves free), or before giveDialogsTheKeyboard.
QWindow* dialogTakingKeysOf(QWindow* target);

} // namespace fd::app
