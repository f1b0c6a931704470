// A user opens the support page from a plug-in's about page and the host unloads the plug-in
// while the browser is still open: nothing of the plug-in's code may still be waiting to run.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

#include "host/editor_view.h"
#include "platform/vst/offscreen_editor.h"
#include "tests/support/scratch_dir.h"
#include "tests/support/test_support.h"

namespace {

bool Mapped(const std::string& name) {
    std::ifstream maps("/proc/self/maps");
    std::string line;
    while (std::getline(maps, line))
        if (line.find(name) != std::string::npos) return true;
    return false;
}

// What the opener recorded, once its line is complete: the file exists from the moment the
// opener's shell opens it, before anything is written. A minute covers a loaded machine.
std::string RecordedLine(const std::string& record) {
    std::string text;
    for (int i = 0; i < 6000; ++i) {
        std::ifstream in(record);
        text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        if (!text.empty() && text.back() == '\n') {
            text.pop_back();
            break;
        }
        usleep(10000);
    }
    return text;
}

TEST(OpenUrl, SupportPageOpenedThenPluginUnloaded) {
    // A slow stand-in for the desktop's opener: it outlives the plug-in.
    const quelvar::test::ScratchDir dir("unload");
    ASSERT_TRUE(dir.made());
    const std::string record = dir / "opened";
    {
        std::ofstream opener(dir / "xdg-open");
        opener << "#!/bin/sh\nsleep 1\nprintf '%s\\n' \"$1\" > '" << record << "'\n";
    }
    chmod((dir / "xdg-open").c_str(), 0755);
    const std::string path = std::getenv("PATH") ? std::getenv("PATH") : "";
    setenv("PATH", (dir.str() + ":" + path).c_str(), 1);

    {
        auto plugin = quelvar::test::load("Brasquel");
        quelvar::host::OffscreenEditor window(*plugin);
        ASSERT_TRUE(window.open());
        window.click(190, 10, vst::kMouseLeft);   // "About..."
        window.click(104, 219, vst::kMouseLeft);  // "ONLINE SUPPORT"
    }
    EXPECT_FALSE(Mapped("Brasquel.so"));

    const std::string address = RecordedLine(record);
    EXPECT_NE(address.find("quelvar"), std::string::npos) << "the opener recorded: " << address;
    setenv("PATH", path.c_str(), 1);
}

}  // namespace
