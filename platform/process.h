// What the process sets up around the application object, where platforms differ.
#pragma once

namespace fd::platform {

// Before the application object exists: the window system to ask for, unless
// the user chose one.
void chooseWindowSystem();

// After the application object exists: text handed to the window system
// arrives in the encoding it expects, whatever the user's locale.
void fixWindowTextEncoding();

} // namespace fd::platform
