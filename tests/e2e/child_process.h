// Child processes for the end-to-end tests: started with their own directory, environment and log,
// and never outliving the test, whether it passes, fails or is killed.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace ineq::e2e {

struct Spawn {
    std::vector<std::string> argv;     // argv[0] is looked up on PATH unless it holds a '/'
    std::filesystem::path cwd;         // empty: the test's own
    std::vector<std::string> env;      // "NAME=value" sets, a bare "NAME" removes; the rest is inherited
    std::filesystem::path log;         // stdout and stderr go here; empty: /dev/null
    std::filesystem::path errorLog;    // when set, stderr goes here instead
    int passFd = -1;                   // when set, the child gets this descriptor as fd 3
    int deathSignal = SIGKILL;         // what the child receives if the test process dies first
};

class ChildProcess {
public:
    // Throws std::runtime_error when the process cannot be forked; a failed exec exits with 127.
    explicit ChildProcess(const Spawn& launch);
    // Ends the process if it still runs: SIGTERM, then SIGKILL after a grace period; always reaps it.
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    pid_t pid() const { return pid_; }
    bool running();
    // The exit status once the process has ended (128 + n when signal n ended it), or nullopt when it
    // still runs after timeout.
    std::optional<int> waitExit(std::chrono::milliseconds timeout);

private:
    pid_t pid_ = -1;
    std::optional<int> status_;
};

// The whole content of a file, as a program left it; "" when it cannot be read.
std::string readFile(const std::filesystem::path& path);

// Runs a command to its end; its exit status, or nullopt when it had to be killed after timeout.
std::optional<int> runCommand(const Spawn& launch, std::chrono::milliseconds timeout);

// A fresh empty directory under the system's temporary directory, removed with everything in it.
class TempDir {
public:
    explicit TempDir(const std::string& tag);
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

}  // namespace ineq::e2e
