#pragma once
// `--export`, `--import`, `--import-code`, `--import-undo`: a save in and
// out of the data folder, without starting the game.
#include "app/command_line.h"

// Whether the command line asks for one of them.
bool wantsSaveCommand(const CommandLine& line);
// Runs it: 0 done, 2 refused with one sentence on standard error and every
// file of the folder as it was.
int runSaveCommand(const CommandLine& line);
