// The failures of reading and writing files that the programs trap and the tool reports.
#pragma once

#include <stdexcept>
#include <string>

namespace ineq {

// A failure that a program's failure trap reports with a message.
struct PuzzleFileError : std::runtime_error {
    PuzzleFileError(std::string fileName, const std::string& what)
        : std::runtime_error(what), name(std::move(fileName)) {}
    std::string name;
};
struct FileNotFound : PuzzleFileError {
    FileNotFound(std::string n, const std::string& why) : PuzzleFileError(n, n + ": " + why) {}
};
struct BadFileName : PuzzleFileError {
    explicit BadFileName(std::string n) : PuzzleFileError(n, n + ": bad file name") {}
};
struct NotPuzzleFile : PuzzleFileError {
    NotPuzzleFile(std::string n, const std::string& why) : PuzzleFileError(n, n + ": " + why) {}
};
struct SaveFailed : PuzzleFileError {
    SaveFailed(std::string n, const std::string& why) : PuzzleFileError(n, n + ": " + why), reason(why) {}
    std::string reason;  // what went wrong, without the name

protected:
    SaveFailed(std::string n, const std::string& why, const std::string& what) : PuzzleFileError(n, what), reason(why) {}
};
// A save that would replace something already at the name; kind says what is there.
struct NameTaken : SaveFailed {
    NameTaken(std::string n, const std::string& what)
        : SaveFailed(n, "exists as " + what, n + " exists as " + what), kind(what) {}
    std::string kind;
};

}  // namespace ineq
