// A fresh directory for one test in $TMPDIR (or /tmp), removed with everything in it however
// the test ends: a failed assertion returns early, and nothing is left behind run after run.
#pragma once

#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

namespace quelvar {
namespace test {

class ScratchDir {
public:
    explicit ScratchDir(const std::string& stem = "quelvar") {
        const char* temporary = std::getenv("TMPDIR");
        std::string pattern =
            std::string(temporary && *temporary ? temporary : "/tmp") + "/" + stem + "-XXXXXX";
        if (mkdtemp(&pattern[0])) path = pattern;
    }
    ~ScratchDir() {
        std::error_code ignored;
        if (!path.empty()) std::filesystem::remove_all(path, ignored);
    }
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;

    // False when no directory could be made (the tests assert on it).
    bool made() const { return !path.empty(); }
    const std::string& str() const { return path; }
    std::string operator/(const std::string& name) const { return path + "/" + name; }
    std::vector<std::string> entries() const {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(path))
            names.push_back(entry.path().filename().string());
        return names;
    }

private:
    std::string path;
};

}  // namespace test
}  // namespace quelvar
