#pragma once
// One game per save: two processes on one data folder would each overwrite
// what the other saved. The lock is an advisory lock on a file in the
// folder, held for the life of the process and released by the kernel when
// it ends, however it ends: a crash never leaves a stale lock.
#include <string>

enum class DataLock { Held, InUse, Unavailable };

// Takes the lock on `dir` (created when missing). InUse when another process
// holds it, with the line to show in `message`; Unavailable when no lock
// file can be opened there (a folder that cannot be written cannot be
// overwritten either), with the reason in `message`.
DataLock lockDataFolder(const std::string& dir, std::string& message);
