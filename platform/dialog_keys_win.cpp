#include "dialog_keys.h"

namespace fd::platform {

// Nothing to hand over on Windows: Qt disables each window a modal dialog
// blocks, a disabled window never has the keyboard focus, and the dialog is
// activated as it is shown, so the keys typed then go to it. (Under Wine a key
// typed in the moment before the dialog is shown is lost inside Wine, which
// routes keys by the X focus; it never reaches the program.)
void passBlockedKeys(DialogBlocking) {}

} // namespace fd::platform
