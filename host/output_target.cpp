#include "host/output_target.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace quelvar {
namespace host {
namespace {

// The one named temporary file a signal handler may have to remove. Written only outside the
// handler, read inside it; the flag is set after the name is complete.
char pendingName[PATH_MAX];
volatile std::sig_atomic_t havePending = 0;

void rememberTemporary(const std::string& name) {
    havePending = 0;
    if (name.size() >= sizeof pendingName) return;
    std::memcpy(pendingName, name.c_str(), name.size() + 1);
    havePending = 1;
}

void forgetTemporary() { havePending = 0; }

extern "C" void removePendingAndDie(int signal) {
    if (havePending) unlink(pendingName);
    std::signal(signal, SIG_DFL);
    std::raise(signal);
}

std::string directoryOf(const std::string& path) {
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

std::string baseName(const std::string& path) {
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string systemError(const std::string& what, const std::string& path) {
    return what + " " + path + ": " + writeFailure(errno);
}

// Follows symbolic links from `path` to the name they end at, which may not exist yet (a
// dangling link names the file to create).
bool followLinks(const std::string& path, std::string& resolved, struct stat& status, bool& exists,
                 std::string& error) {
    std::string current = path;
    for (int hops = 0; hops < 40; ++hops) {
        if (lstat(current.c_str(), &status) != 0) {
            if (errno == ENOTDIR) {
                error = "cannot write " + path + ": " + missingDirectory(directoryOf(current));
                return false;
            }
            if (errno != ENOENT) {
                error = systemError("cannot write", path);
                return false;
            }
            exists = false;
            resolved = current;
            return true;
        }
        if (!S_ISLNK(status.st_mode)) {
            exists = true;
            resolved = current;
            return true;
        }
        std::vector<char> target(
            static_cast<size_t>(status.st_size > 0 ? status.st_size : PATH_MAX) + 1);
        const ssize_t length = readlink(current.c_str(), target.data(), target.size() - 1);
        if (length < 0) {
            error = systemError("cannot read the link", current);
            return false;
        }
        const std::string next(target.data(), static_cast<size_t>(length));
        current = next[0] == '/' ? next : directoryOf(current) + "/" + next;
    }
    error = "cannot write " + path + ": too many levels of symbolic links";
    return false;
}

mode_t newFileMode() {
    const mode_t mask = umask(0);
    umask(mask);
    return 0666 & ~mask;
}

}  // namespace

std::unique_ptr<OutputTarget> OutputTarget::open(const std::string& path, std::string& error,
                                                 bool& badUsage) {
    badUsage = true;
    std::string resolved;
    struct stat status {};
    bool exists = false;
    if (!followLinks(path, resolved, status, exists, error)) return nullptr;

    Kind kind = Kind::Replace;
    mode_t mode = newFileMode();
    std::string directory = directoryOf(resolved);
    if (!exists) {
        const std::string missing = missingDirectory(directory);
        if (!missing.empty()) {
            error = "cannot write " + path + ": " + missing;
            return nullptr;
        }
    } else {
        if (S_ISREG(status.st_mode)) {
            mode = status.st_mode & 07777;
        } else if (S_ISFIFO(status.st_mode) || S_ISCHR(status.st_mode)) {
            // Renaming over a device node would replace /dev/null with a file; a pipe's reader
            // would never see the audio. Both are written into instead.
            kind = Kind::Stream;
            const char* temporary = std::getenv("TMPDIR");
            const bool usable = temporary && *temporary && missingDirectory(temporary).empty();
            directory = usable ? temporary : "/tmp";
        } else {
            error = "cannot write " + path + ": " +
                    (S_ISDIR(status.st_mode) ? "it is a directory"
                                             : "it is not a file, a FIFO or a character device");
            return nullptr;
        }
        // Renaming over a file asks only its directory, so the file's own protection (made
        // read-only, another user's) must be asked here, before the render, as writing into it
        // would be. The system answers for the user doing the writing, ACLs and root included.
        if (faccessat(AT_FDCWD, resolved.c_str(), W_OK, AT_EACCESS) != 0 &&
            (errno == EACCES || errno == EPERM || errno == EROFS)) {
            error = systemError("cannot write", path);
            return nullptr;
        }
    }
    std::unique_ptr<OutputTarget> target(new OutputTarget(path, resolved, kind));
    int failure = 0;
    if (!target->createAnonymous(directory, mode, error, failure)) {
        // A directory we may not write in is the user's to change; anything else is the
        // system failing.
        badUsage = failure == EACCES || failure == EPERM || failure == EROFS;
        return nullptr;
    }
    badUsage = false;
    return target;
}

OutputTarget::OutputTarget(std::string path, std::string resolved, Kind kind)
    : givenPath(std::move(path)), finalPath(std::move(resolved)), targetKind(kind) {}

OutputTarget::~OutputTarget() {
    if (descriptor >= 0) close(descriptor);
    if (!namedTemporary.empty()) {
        unlink(namedTemporary.c_str());
        forgetTemporary();
    }
}

bool OutputTarget::createAnonymous(const std::string& directory, mode_t mode, std::string& error,
                                   int& failure) {
    // An unnamed file cannot be left behind by a crash or a kill.
    descriptor = ::open(directory.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
    if (descriptor < 0 && errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL) {
        failure = errno;
        error = systemError("cannot write", givenPath);
        return false;
    }
    if (descriptor < 0) {
        std::string name = directory + "/." + baseName(finalPath) + ".partial-XXXXXX";
        descriptor = mkostemp(&name[0], O_CLOEXEC);
        if (descriptor < 0) {
            failure = errno;
            error = systemError("cannot write", givenPath);
            return false;
        }
        if (targetKind == Kind::Stream) {
            unlink(name.c_str());  // only the descriptor is needed
        } else {
            namedTemporary = name;
            rememberTemporary(name);
        }
    }
    fchmod(descriptor, mode);
    return true;
}

bool OutputTarget::commit(std::string& error) {
    return targetKind == Kind::Stream ? stream(error) : replace(error);
}

bool OutputTarget::replace(std::string& error) {
    if (fsync(descriptor) != 0) {
        error = systemError("cannot write", givenPath);
        return false;
    }
    if (namedTemporary.empty()) {
        // Give the anonymous file a name beside the target, then rename it over the target in
        // one step: a reader sees the old file or the new one, never a part.
        const std::string self = "/proc/self/fd/" + std::to_string(descriptor);
        const std::string stem = directoryOf(finalPath) + "/." + baseName(finalPath) + ".partial-" +
                                 std::to_string(getpid()) + "-";
        for (int attempt = 0; attempt < 100 && namedTemporary.empty(); ++attempt) {
            const std::string name = stem + std::to_string(attempt);
            rememberTemporary(name);
            if (linkat(AT_FDCWD, self.c_str(), AT_FDCWD, name.c_str(), AT_SYMLINK_FOLLOW) == 0) {
                namedTemporary = name;
            } else if (errno != EEXIST) {
                forgetTemporary();
                error = systemError("cannot write", givenPath);
                return false;
            }
        }
        if (namedTemporary.empty()) {
            forgetTemporary();
            error = "cannot write " + givenPath + ": no free temporary name";
            return false;
        }
    }
    if (std::rename(namedTemporary.c_str(), finalPath.c_str()) != 0) {
        error = systemError("cannot write", givenPath);
        return false;  // the destructor removes the temporary name
    }
    namedTemporary.clear();
    forgetTemporary();
    return true;
}

bool OutputTarget::stream(std::string& error) {
    const int sink = ::open(finalPath.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
    if (sink < 0) {
        error = systemError("cannot write", givenPath);
        return false;
    }
    bool written = lseek(descriptor, 0, SEEK_SET) == 0;
    std::vector<char> buffer(1 << 16);
    while (written) {
        const ssize_t got = read(descriptor, buffer.data(), buffer.size());
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) {
            written = got == 0;
            break;
        }
        for (ssize_t done = 0; done < got && written;) {
            const ssize_t put = write(sink, buffer.data() + done, static_cast<size_t>(got - done));
            if (put < 0 && errno == EINTR) continue;
            if (put <= 0) {
                if (put == 0) errno = ENOSPC;
                written = false;
            } else {
                done += put;
            }
        }
    }
    if (!written) error = systemError("cannot write", givenPath);
    if (close(sink) != 0 && written) {
        error = systemError("cannot write", givenPath);
        written = false;
    }
    return written;
}

std::string missingDirectory(const std::string& directory) {
    struct stat status {};
    if (stat(directory.c_str(), &status) == 0)
        return S_ISDIR(status.st_mode) ? "" : directory + " is not a directory";
    const int failure = errno;
    if (failure == ENOENT) return "the directory " + directory + " does not exist";
    if (failure == ENOTDIR) {
        // A file stands where a directory above it should be: name it.
        for (std::string above = directoryOf(directory); above != "." && above != "/";
             above = directoryOf(above)) {
            if (stat(above.c_str(), &status) == 0) return above + " is not a directory";
        }
    }
    return "cannot reach " + directory + ": " + writeFailure(failure);
}

std::string writeFailure(int errorNumber) {
    switch (errorNumber) {
    case ENOSPC: return "the disk is full";
    case EDQUOT: return "the disk quota is used up";
    case EFBIG: return "the file grew larger than the file system or a limit allows";
    case EROFS: return "the file system is read-only";
    case EACCES:
    case EPERM: return "permission denied";
    case EIO: return "the disk reported an input/output error";
    default: return std::strerror(errorNumber);
    }
}

bool sameFile(const std::string& a, const std::string& b) {
    struct stat first {
    }, second{};
    return stat(a.c_str(), &first) == 0 && stat(b.c_str(), &second) == 0 &&
           first.st_dev == second.st_dev && first.st_ino == second.st_ino;
}

void removeTemporaryOnSignals() {
    for (int signal : {SIGINT, SIGTERM, SIGHUP}) std::signal(signal, removePendingAndDie);
}

}  // namespace host
}  // namespace quelvar
