#include "host/readable_file.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace quelvar {
namespace host {

bool readableFile(const std::string& path, const std::string& what, std::string& error) {
    struct stat status {};
    if (stat(path.c_str(), &status) != 0) {
        // A directory we may not enter hides whether the file is there: say which it is.
        error = errno == EACCES
                    ? "cannot read " + path +
                          ": permission denied (a directory on its path cannot be entered)"
                    : "no such file: " + path;
        return false;
    }
    if (S_ISDIR(status.st_mode)) {
        error = path + " is a directory, not " + what;
        return false;
    }
    if (access(path.c_str(), R_OK) != 0 && errno == EACCES) {
        error = "cannot read " + path + ": permission denied";
        return false;
    }
    return true;
}

}  // namespace host
}  // namespace quelvar
