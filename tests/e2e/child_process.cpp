/*
 * Runs a program in a child process and collects its exit status by polling. The constructor opens
 * the output files, forks and executes; from then on waitExit does the waiting, with running,
 * runCommand and the destructor built on it. They share status_, which is set once the child is
 * reaped or can no longer be waited for, and after that the process id is neither signalled nor
 * waited for again. readFile and TempDir give tests the output and a place to work in.
 */
#include "tests/e2e/child_process.h"

#include <fcntl.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cstring>
#include <fstream>
#include <map>
#include <sstream>
#include <stdexcept>
#include <thread>

extern char** environ;

namespace ineq::e2e {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

// The test's environment with the launch's changes applied, as NAME=value strings.
std::vector<std::string> environmentFor(const std::vector<std::string>& changes) {
    // Keyed by name, so a change replaces the inherited entry and the last change to a name wins:
    // "DISPLAY" followed by "DISPLAY=:5000" leaves it set to :5000.
    std::map<std::string, std::string> vars;
    for (char** e = environ; *e; ++e) {
        const std::string entry = *e;
        const std::size_t eq = entry.find('=');
        if (eq != std::string::npos) vars[entry.substr(0, eq)] = entry;
    }
    for (const std::string& change : changes) {
        const std::size_t eq = change.find('=');
        if (eq == std::string::npos) {
            vars.erase(change);
        } else {
            vars[change.substr(0, eq)] = change;
        }
    }
    std::vector<std::string> out;
    for (auto& [name, entry] : vars) out.push_back(entry);
    return out;
}

// The pointers lead into the strings' own buffers, so the vector must outlive them unchanged. The
// null at the end is what exec requires.
std::vector<char*> pointersTo(std::vector<std::string>& strings) {
    std::vector<char*> out;
    for (std::string& s : strings) out.push_back(s.data());
    out.push_back(nullptr);
    return out;
}

// Exit status 3 gives 3, and death by SIGKILL (9) gives 137.
int statusOf(int raw) {
    if (WIFEXITED(raw)) return WEXITSTATUS(raw);
    if (WIFSIGNALED(raw)) return 128 + WTERMSIG(raw);
    return -1;
}

}  // namespace

ChildProcess::ChildProcess(const Spawn& launch) {
    // Everything the child needs is made before the fork: it only calls async-signal-safe functions.
    std::vector<std::string> args = launch.argv;
    std::vector<std::string> env = environmentFor(launch.env);
    std::vector<char*> argv = pointersTo(args);
    std::vector<char*> envp = pointersTo(env);
    const std::string cwd = launch.cwd.string();
    const std::string log = launch.log.empty() ? std::string("/dev/null") : launch.log.string();
    const int logFd = open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    const int nullFd = open("/dev/null", O_RDONLY | O_CLOEXEC);
    if (logFd < 0 || nullFd < 0) throw std::runtime_error("cannot open " + log + ": " + std::strerror(errno));
    const std::string errorLog = launch.errorLog.string();
    // Sharing one descriptor gives stdout and stderr a common file offset, so neither overwrites
    // the other.
    const int errorFd = errorLog.empty() ? logFd : open(errorLog.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (errorFd < 0) {
        const int error = errno;
        close(logFd);
        close(nullFd);
        throw std::runtime_error("cannot open " + errorLog + ": " + std::strerror(error));
    }
    const pid_t parent = getpid();

    pid_ = fork();
    if (pid_ == 0) {
        // Dies with the test process, so that a killed test leaves nothing running.
        prctl(PR_SET_PDEATHSIG, launch.deathSignal);
        // If the parent died before prctl took effect, no death signal will come; a changed parent
        // id reveals that.
        if (getppid() != parent) _exit(126);
        if (!cwd.empty() && chdir(cwd.c_str()) != 0) _exit(126);
        dup2(nullFd, 0);
        dup2(logFd, 1);
        dup2(errorFd, 2);
        if (launch.passFd >= 0) {
            // dup2 onto the same number does nothing and would leave a close-on-exec flag set, so
            // the flag is cleared by hand.
            if (launch.passFd == 3) {
                fcntl(3, F_SETFD, 0);
            } else {
                dup2(launch.passFd, 3);
            }
        }
        execvpe(argv[0], argv.data(), envp.data());
        _exit(127);
    }
    if (errorFd != logFd) close(errorFd);
    close(logFd);
    close(nullFd);
    if (pid_ < 0) throw std::runtime_error(std::string("cannot fork: ") + std::strerror(errno));
}

ChildProcess::~ChildProcess() {
    // A reaped process id may already belong to another process, and kill with -1 would signal
    // every process it may reach.
    if (status_ || pid_ <= 0) return;
    kill(pid_, SIGTERM);
    if (waitExit(5s)) return;
    kill(pid_, SIGKILL);
    int raw = 0;
    while (waitpid(pid_, &raw, 0) < 0 && errno == EINTR) {
    }
}

bool ChildProcess::running() { return !waitExit(0ms); }

// Polls every 5 ms and checks the deadline after the poll, so a timeout of 0 still looks once.
std::optional<int> ChildProcess::waitExit(std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (!status_) {
        int raw = 0;
        const pid_t done = waitpid(pid_, &raw, WNOHANG);
        if (done == pid_) {
            status_ = statusOf(raw);
            break;
        }
        // Nothing is left to wait for, so -1 is recorded as the status and later calls return at
        // once.
        if (done < 0 && errno != EINTR) {
            status_ = -1;
            break;
        }
        if (std::chrono::steady_clock::now() >= deadline) break;
        std::this_thread::sleep_for(5ms);
    }
    return status_;
}

std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

std::optional<int> runCommand(const Spawn& launch, std::chrono::milliseconds timeout) {
    ChildProcess child(launch);
    // After a timeout the destructor ends the child before this returns, which can take some 5 s
    // more.
    return child.waitExit(timeout);
}

TempDir::TempDir(const std::string& tag) {
    static std::atomic<int> counter{0};
    // The process id keeps test processes running side by side apart, the counter the directories
    // within one.
    path_ = fs::temp_directory_path() /
            ("ineq_e2e_" + tag + "_" + std::to_string(getpid()) + "_" + std::to_string(counter++));
    fs::remove_all(path_);
    fs::create_directories(path_);
}

TempDir::~TempDir() {
    std::error_code ec;
    // The error_code overload reports failure without throwing, since an exception leaving a
    // destructor would end the program.
    fs::remove_all(path_, ec);
}

}  // namespace ineq::e2e
