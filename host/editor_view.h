// Our host's side of a plug-in's window: driving it offscreen through our own dispatcher
// requests (platform/vst/offscreen_editor.h), and embedding it in a real top-level X11 window
// as hosts like Ardour do. All of it on the calling thread, which acts as the host's UI thread.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "host/vst_host.h"

struct _XDisplay;

namespace quelvar {
namespace host {

// Pixels as 0xAARRGGBB, rows top first.
struct Picture {
    int width = 0;
    int height = 0;
    std::vector<uint32_t> pixels;
};

bool writePng(const Picture& picture, const std::string& path, std::string& error);
// Pixels that differ in their colour (alpha aside); -1 when the sizes differ.
int64_t countDifferentPixels(const Picture& a, const Picture& b);

// The editor's window size as the plug-in reports it (effEditGetRect); false without one.
bool editorSize(const Instance& instance, int& width, int& height);

class OffscreenEditor {
public:
    explicit OffscreenEditor(const Instance& instance) : instance(instance) {}
    ~OffscreenEditor();  // closes the window
    OffscreenEditor(const OffscreenEditor&) = delete;
    OffscreenEditor& operator=(const OffscreenEditor&) = delete;

    // False when the plug-in has no editor that draws offscreen.
    bool open();
    void close();
    void idle(int times = 1);

    // Buttons and modifiers as vst::OffscreenButtons bits. Each event is followed by an idle,
    // as a host's event loop would run one between a user's events.
    void press(double x, double y, int32_t buttons);
    void move(double x, double y, int32_t buttons);
    void release(double x, double y, int32_t buttons);
    void leave();
    void click(double x, double y, int32_t buttons);
    void drag(double x1, double y1, double x2, double y2, int32_t buttons, int steps = 8);

    bool picture(Picture& out);
    // The effect was closed with its window open, which closed the window with it.
    void detach() { opened = false; }

private:
    void mouse(int32_t kind, double x, double y, int32_t buttons);
    const Instance& instance;
    bool opened = false;
};

// A top-level X11 window of the editor's size on the default display, the editor opened in it.
class WindowHost {
public:
    // Null with `error` set when there is no display or the plug-in has no editor size.
    static std::unique_ptr<WindowHost> create(const Instance& instance, std::string& error);
    ~WindowHost();  // closes the editor, then the window and the display
    WindowHost(const WindowHost&) = delete;
    WindowHost& operator=(const WindowHost&) = delete;

    // effEditOpen with the window's id; the plug-in's answer.
    bool openEditor();
    void closeEditor();
    // effEditIdle, then our own window's events.
    void idle();
    // The window's pixels as the X server shows them, children included.
    bool grab(Picture& out);
    bool closeRequested() const { return closeWanted; }
    // The effect was closed with its window open, which closed the editor with it.
    void detach() { editorOpen = false; }
    unsigned long windowId() const { return window; }
    int width() const { return windowWidth; }
    int height() const { return windowHeight; }

private:
    WindowHost(const Instance& instance) : instance(instance) {}
    const Instance& instance;
    ::_XDisplay* display = nullptr;
    unsigned long window = 0;
    unsigned long deleteAtom = 0;
    int windowWidth = 0;
    int windowHeight = 0;
    bool editorOpen = false;
    bool closeWanted = false;
};

}  // namespace host
}  // namespace quelvar
