// Runs one piece of work per file on up to `jobs` threads; the results keep the order of the files.
#pragma once

#include <algorithm>
#include <atomic>
#include <string>
#include <thread>
#include <vector>

namespace ineq::cli {

template <typename Result, typename Work>
std::vector<Result> forEachFile(const std::vector<std::string>& files, int jobs, Work work) {
    std::vector<Result> results(files.size());
    std::atomic<std::size_t> next{0};
    auto run = [&] {
        for (std::size_t i; (i = next++) < files.size();) results[i] = work(files[i]);
    };
    jobs = std::clamp(jobs, 1, int(std::max<std::size_t>(files.size(), 1)));
    std::vector<std::thread> threads;
    for (int t = 1; t < jobs; ++t) threads.emplace_back(run);
    run();
    for (std::thread& t : threads) t.join();
    return results;
}

}  // namespace ineq::cli
