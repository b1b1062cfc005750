#pragma once
// One game per save: two processes on one data folder would each overwrite
// what the other saved. The lock is an advisory lock on a file in the
// folder, held for the life of the process and released by the kernel when
// it ends, however it ends: a crash never leaves a stale lock.
#include <string>

enum class DataLock { Held, InUse, Unusable, Unavailable };

// Takes the lock on `dir` (created when missing). InUse when another process
// holds it, with the line to show in `message`. Unusable when `lock` is
// anything but a regular file the game can lock (a folder, a link, a FIFO,
// another user's file) in a folder it could write: the game must not run
// unguarded there. Unavailable when no lock can be had in a folder that
// cannot be written (which cannot be overwritten either), with the reason.
DataLock lockDataFolder(const std::string& dir, std::string& message);
