#pragma once
// Signals that end the game (a closed terminal, a kill, Ctrl-C) end it as a
// quit does: the handler only notes the signal; the loops that run frames
// stop at the next check and the leave step (background, save, dump) runs.

// Catches SIGHUP, and SIGTERM and SIGINT too when `all` (a window leaves
// those to its toolkit, which turns them into a quit).
void catchLeaveSignals(bool all);
// The signal that asked the game to end, or 0.
int leaveSignal();
