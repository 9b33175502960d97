// Waiting for a child process with a limit.
#pragma once

#include <csignal>
#include <functional>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

// TRUE when the child ended within ms, its status in status; otherwise it is killed (SIGKILL)
// and reaped, and the answer is false.
inline bool WaitOrKill(pid_t child, int& status, int ms)
{
    for (int waited = 0; waited <= ms; waited += 10) {
        if (::waitpid(child, &status, WNOHANG) == child) return true;
        ::usleep(10000);
    }
    ::kill(child, SIGKILL);
    ::waitpid(child, &status, 0);
    return false;
}

// Runs work in a forked child process (another station on the same folder, say) and waits for
// it at most ms; TRUE when it ended in time and work returned true.
inline bool InChildProcess(const std::function<bool()>& work, int ms = 30000)
{
    const pid_t child = ::fork();
    if (child < 0) return false;
    if (child == 0) ::_exit(work() ? 0 : 1);
    int status = 0;
    return WaitOrKill(child, status, ms) && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}
