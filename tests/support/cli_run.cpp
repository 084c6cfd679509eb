#include "tests/support/cli_run.h"

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace ineq::test {

namespace {

// A folder of this test process's own, made once in the system's temporary folder and removed at
// exit, so that captures never land in the folder a test works in.
class CaptureFolder {
public:
    CaptureFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "ineq-captures-XXXXXX").string();
        if (mkdtemp(pattern.data()) != nullptr) path_ = pattern;
    }
    ~CaptureFolder() {
        std::error_code ignored;
        if (!path_.empty()) std::filesystem::remove_all(path_, ignored);
    }
    const std::string& path() const { return path_; }

private:
    std::string path_;
};

}  // namespace

std::string capturePath(const char* name) {
    static const CaptureFolder folder;
    return folder.path() + "/" + name;
}

std::string readCaptured(const char* path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

CliResult runIneq(const std::string& args) {
    CliResult r;
    const std::string out = capturePath("out.txt"), err = capturePath("err.txt");
    int raw = std::system(("'" INEQ_CLI "' " + args + " >'" + out + "' 2>'" + err + "'").c_str());
    r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    r.out = readCaptured(out.c_str());
    r.err = readCaptured(err.c_str());
    return r;
}

}  // namespace ineq::test
