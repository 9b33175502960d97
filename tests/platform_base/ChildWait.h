// Waiting for a child process with a limit.
#pragma once

#include <csignal>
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
