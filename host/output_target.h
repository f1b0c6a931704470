// Where a render's output goes, chosen so that no failure or interruption can cost the user a
// file: the audio is written into an anonymous file first and only reaches its place whole.
#pragma once

#include <sys/types.h>

#include <memory>
#include <string>

namespace quelvar {
namespace host {

class OutputTarget {
public:
    // How the finished file reaches `path`.
    enum class Kind {
        Replace,  // a regular file or a new name: renamed into place in one step
        Stream,   // a FIFO or character device (/dev/null, a pipe): copied into it
    };

    // Follows symbolic links to the file they name, refuses anything that is neither a regular
    // file, a new name in an existing directory, a FIFO nor a character device, refuses an
    // existing file the user may not write, and creates the anonymous file. Returns null with a
    // one-line `error`; `badUsage` tells whether the path itself was refused (a missing
    // directory, a file or directory we may not write in) as opposed to the system failing to
    // create a file.
    static std::unique_ptr<OutputTarget> open(const std::string& path, std::string& error,
                                              bool& badUsage);
    ~OutputTarget();  // discards the output unless commit succeeded
    OutputTarget(const OutputTarget&) = delete;
    OutputTarget& operator=(const OutputTarget&) = delete;

    // The seekable file the audio is written into.
    int fd() const { return descriptor; }
    Kind kind() const { return targetKind; }
    // The file finally written: the target of a symbolic link, or the path itself.
    const std::string& resolvedPath() const { return finalPath; }

    // Puts the finished file in place. Returns false with a one-line `error`.
    bool commit(std::string& error);

private:
    OutputTarget(std::string path, std::string finalPath, Kind kind);
    // `failure` gets the system's error number when it fails.
    bool createAnonymous(const std::string& directory, mode_t mode, std::string& error,
                         int& failure);
    bool replace(std::string& error);
    bool stream(std::string& error);

    std::string givenPath;
    std::string finalPath;
    Kind targetKind;
    int descriptor = -1;
    // Set when the file system has no anonymous files: the named file to remove again.
    std::string namedTemporary;
};

// Why a new file cannot be made in `directory`: it, or one above it, is missing or is no
// directory. Empty when it is an existing directory.
std::string missingDirectory(const std::string& directory);

// Why a write failed, in a user's words ("the disk is full"), from the system's error number.
std::string writeFailure(int errorNumber);

// The same file (device and inode), after following links. False when either does not exist.
bool sameFile(const std::string& a, const std::string& b);

// Makes SIGINT, SIGTERM and SIGHUP remove a named temporary file before the process ends.
// Called once by the program; the library works without it.
void removeTemporaryOnSignals();

}  // namespace host
}  // namespace quelvar
