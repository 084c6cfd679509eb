// Wall time of two commands over the same many files, run in turn (A B A B ...), for figures that
// farm-bench cannot take: its argument list holds no 15,000 names, and a shell adds more to each run
// than a short run takes. Prints the median milliseconds of each and the median of the pair-by-pair
// ratios A/B. Each run is one fork and exec, its standard output thrown away.
// Usage: wall_pairs RUNS LIST COMMAND_A... -- COMMAND_B...
//   LIST: a file with one name a line, given to both commands as their last arguments.
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

namespace {

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[(v.size() - 1) / 2];
}

// The wall milliseconds of one run of args; exits the tool when the command fails (status over 1).
double run(const std::vector<char*>& args) {
    const auto start = std::chrono::steady_clock::now();
    const pid_t child = fork();
    if (child == 0) {
        const int null = open("/dev/null", O_WRONLY);
        dup2(null, 1);
        execv(args[0], args.data());
        _exit(127);
    }
    int status = 0;
    waitpid(child, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) > 1) {
        std::fprintf(stderr, "wall_pairs: %s ended with status %d\n", args[0], WEXITSTATUS(status));
        std::exit(1);
    }
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 6) {
        std::fprintf(stderr, "usage: wall_pairs RUNS LIST COMMAND_A... -- COMMAND_B...\n");
        return 2;
    }
    const int runs = std::atoi(argv[1]);
    std::ifstream list(argv[2]);
    std::vector<std::string> names;
    for (std::string line; std::getline(list, line);) names.push_back(line);
    std::vector<char*> a, b;
    int i = 3;
    for (; i < argc && std::strcmp(argv[i], "--") != 0; ++i) a.push_back(argv[i]);
    for (++i; i < argc; ++i) b.push_back(argv[i]);
    if (runs < 1 || a.empty() || b.empty()) {
        std::fprintf(stderr, "usage: wall_pairs RUNS LIST COMMAND_A... -- COMMAND_B...\n");
        return 2;
    }
    for (std::string& name : names) {
        a.push_back(name.data());
        b.push_back(name.data());
    }
    a.push_back(nullptr);
    b.push_back(nullptr);
    run(a);  // the caches warmed for both
    run(b);
    std::vector<double> ta, tb, ratio;
    for (int k = 0; k < runs; ++k) {
        ta.push_back(run(a));
        tb.push_back(run(b));
        ratio.push_back(ta.back() / tb.back());
    }
    std::printf("A %.2f ms  B %.2f ms  A/B %.3f (%.3f to %.3f)\n", median(ta), median(tb), median(ratio),
                *std::min_element(ratio.begin(), ratio.end()), *std::max_element(ratio.begin(), ratio.end()));
    return 0;
}
