// The floor under a bulk check: opens, reads and closes each file named on the command line and does
// nothing else, on JOBS threads that take the next name in turn. Run under wall_pairs, it shows how
// far the machine's file system lets many threads read small files at once.
// Usage: read_floor JOBS FILE...
#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <thread>
#include <vector>

int main(int argc, char** argv) {
    if (argc < 2) return 2;
    const int jobs = std::atoi(argv[1]);
    std::atomic<int> next{2};
    std::vector<std::thread> threads;
    for (int t = 0; t < jobs; ++t)
        threads.emplace_back([&] {
            char bytes[4096];
            for (int i; (i = next.fetch_add(1)) < argc;) {
                const int fd = open(argv[i], O_RDONLY);
                if (fd < 0) continue;
                if (read(fd, bytes, sizeof bytes) < 0) std::abort();
                close(fd);
            }
        });
    for (std::thread& t : threads) t.join();
    return 0;
}
