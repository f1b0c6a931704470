// The check every input path gets before it is opened, so that a user hears why a file cannot
// be used in plain words rather than as the loader's or decoder's failure.
#pragma once

#include <string>

namespace quelvar {
namespace host {

// True when `path` names a file we may read. Otherwise false with a one-line `error`: there is
// no such file, it is a directory (not `what`, e.g. "a plug-in"), or permission is denied to
// the file or to a directory on its path.
bool readableFile(const std::string& path, const std::string& what, std::string& error);

}  // namespace host
}  // namespace quelvar
