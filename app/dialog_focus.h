#pragma once
// Every dialog the program shows takes the keyboard as it comes up.

class QApplication;
class QDialog;

namespace fd::app {

// From here on each dialog the program shows (a QDialog window: the editor's
// and the results window's messages, Qt's own file dialogs, the pupil's name
// dialog) is made the active window as it is shown, with one of its controls
// focused, and keys typed while it comes up, which would reach the window it
// blocks, are handed to it (platform/dialog_keys.h). An Enter typed the moment
// a question appears answers it. Other windows, the drill's own among them, are
// left as they are. Once is enough: prepareApplication does it; a second call
// changes nothing.
void giveDialogsTheKeyboard(QApplication& app);

// The control a shown dialog gives the keyboard to where it has chosen none
// itself: its default button, else its first control that takes the focus by
// Tab; the dialog itself where it has neither.
void focusFirstControl(QDialog& dialog);

} // namespace fd::app
