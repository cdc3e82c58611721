// What the process sets up around the application object, where platforms differ.
#pragma once
// Named like the C runtime's <process.h>, which mingw-w64's own headers
// include: so it includes nothing.

namespace fd::platform {

// First of all: standard output and error reach the terminal the program was
// started from, if any.
void attachTerminal();

// Before any thread starts: the few short helper threads of the start-up
// allocate from the same heap as the GUI thread, where each would otherwise
// get a heap of its own that stays resident (a few hundred KB) for nothing.
void shareOneHeap();

// Before the application object exists: the window system to ask for, unless
// the user chose one. Where no window will be shown (`windowless`), or where
// `mayGoWithoutDisplay` and there is no display to show one on, that is an
// offscreen one; returns whether it is.
bool chooseWindowSystem(bool windowless, bool mayGoWithoutDisplay);

// Whether standard error reaches a terminal a person reads; not so for a
// program started from a desktop, whose messages then need a window.
bool hasTerminal();

// After the application object exists: text handed to the window system
// arrives in the encoding it expects, whatever the user's locale.
void fixWindowTextEncoding();

} // namespace fd::platform
