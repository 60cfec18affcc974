// Output drawn but not yet shown on the terminal.
//
// The console sends the screen when a key is read. Work that reads no key
// (a lock wait, an index build, a pack) would otherwise leave the terminal
// frozen on what it showed before. The console registers here how to show
// what is pending; the clock's pause and the long loops below the console
// call in, so their progress reaches the user.
#pragma once

namespace zel {

// `waiting` true: the program is about to pause, show everything pending.
// false: busy work; show it only when it has been pending for a while.
using ShowPendingOutput = void (*)(bool waiting);

// Installs the routine (nullptr: nothing is shown).
void setShowPendingOutput(ShowPendingOutput fn);

// Called before every pause of the program (Clock::sleepMs does).
void showOutputBeforeWait();

// Called from loops that work without waiting, as often as once a record:
// only every few hundred calls does it ask the console, which itself shows
// output at most every few tens of milliseconds.
void showOutputWhileBusy();

}  // namespace zel
