// Runs a piece of a test in a child process without the rights of root, so that file modes
// hold also when the tests run as root (root is given the "nobody" user and group).
#pragma once

#include <grp.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>

// The child's exit code: what body returns, or 100 when the rights could not be dropped, 101
// when the child did not end normally. The folders the body uses must be open to other users.
inline int RunUnprivileged(const std::function<int()>& body)
{
    const pid_t pid = ::fork();
    if (pid < 0) return 102;
    if (pid == 0) {
        if (::geteuid() == 0 &&
            (::setgroups(0, nullptr) != 0 || ::setgid(65534) != 0 || ::setuid(65534) != 0))
            ::_exit(100);
        ::_exit(body());
    }
    int status = 0;
    if (::waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) return 101;
    return WEXITSTATUS(status);
}
