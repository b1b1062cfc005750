#include "app/leave_signals.h"

#include <csignal>

namespace {

volatile std::sig_atomic_t caught = 0;

extern "C" void noteSignal(int signo) { caught = signo; }

void install(int signo) {
    struct sigaction sa {};
    sa.sa_handler = noteSignal;
    sigemptyset(&sa.sa_mask);
    // No SA_RESTART: a blocking open or write returns, so the run can leave.
    sa.sa_flags = 0;
    sigaction(signo, &sa, nullptr);
}

}  // namespace

void catchLeaveSignals(bool all) {
    install(SIGHUP);
    if (all) {
        install(SIGTERM);
        install(SIGINT);
    }
}

int leaveSignal() { return caught; }
