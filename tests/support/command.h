#pragma once
// A command run through the shell, as a player or a script runs the game:
// its exit status and all it wrote to standard output (redirect the rest in
// the command, "2>&1" or "2>FILE").
#include <sys/wait.h>

#include <cstdio>
#include <string>

namespace testcommand {

struct Result {
    int status = -1;  // the exit code; -1 when it did not exit (a signal, no shell)
    std::string output;
};

inline Result run(const std::string& command) {
    Result r;
    FILE* p = popen(command.c_str(), "r");
    if (!p) return r;
    char buf[4096];
    while (const std::size_t n = std::fread(buf, 1, sizeof buf, p)) r.output.append(buf, n);
    const int raw = pclose(p);
    if (WIFEXITED(raw)) r.status = WEXITSTATUS(raw);
    return r;
}

}  // namespace testcommand
