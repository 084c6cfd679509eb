/*
 * Starts a program with its output and errors sent to two capture files, waits for it to end, and
 * returns its exit status with both texts.
 */
#include "tests/support/tool_run.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>

extern char** environ;

namespace ineq::test {

CliResult runTool(const std::vector<std::string>& argv) {
    CliResult r;
    std::vector<char*> args;
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    const std::string out = capturePath("tool_out.txt"), err = capturePath("tool_err.txt");
    posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    pid_t pid = -1;
    // posix_spawnp returns its error number instead of setting errno.
    const int failed = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (failed != 0) {
        r.err = "cannot start " + argv[0];
        return r;
    }
    int raw = 0;
    // A signal can interrupt the wait, so it is taken up again.
    while (waitpid(pid, &raw, 0) < 0 && errno == EINTR) {
    }
    // A program ended by a signal has no exit code and reads as -1.
    r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    r.out = readCaptured(out.c_str());
    r.err = readCaptured(err.c_str());
    return r;
}

}  // namespace ineq::test
