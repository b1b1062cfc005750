#pragma once
// The command line: one table of options (name, argument, help, reader)
// that both reads argv and writes `--help` and the usage lines.
#include <string>

#include "app/game_runtime.h"
#include "app/preview.h"

struct CommandLine {
    RuntimeOptions runtime;  // main fills in the defaults before reading
    bool dataDirGiven = false;
    bool headless = false, runAll = false, autoplay = false, verbose = false;
    double autoplayHours = 1;
    std::string script, dumpFile, shotsDir;
    bool preview = false;
    PreviewOptions previewOptions;
    bool help = false, version = false;
    // A save in and out (app/save_commands.cpp); at most one of them.
    std::string exportFile, importFile, importCode;
    bool code = false, importUndo = false;
};

// Reads argv[1..] into `line`. False with one sentence in `error` when an
// option is unknown, lacks its value or has a bad one.
bool readCommandLine(int argc, const char* const* argv, CommandLine& line, std::string& error);

// The synopsis printed after a bad option.
std::string usageText();
// The whole of `mofutama --help`.
std::string helpText();
