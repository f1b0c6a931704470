#pragma once
// The editor's window: a frame holds the views, draws them and dispatches the mouse to them.
//
// How to use it (all on the UI thread):
// - A window in the host: `new CFrame(CRect(0, 0, w, h), parentWindowId, editor)`, where the
//   parent is the host's X11 window id as a pointer (as effEditOpen passes it). The frame opens
//   a child window of that size on the display connection all our windows share
//   (x11_window.h); `hasWindow()` is false when the parent is not a usable window (the host's
//   X error handler stays as it was). Call `idle()` from the editor's idle: it reads the
//   window's events, calls the views' onIdle and redraws what is dirty; the window appears with
//   the first idle's picture. `forget()` the frame to close the window and release its views.
// - Offscreen (tests, pictures): pass a null parent. The frame draws into an image only.
//   Feed it the mouse with pressMouse / moveMouse / releaseMouse / leaveWindow (buttons and
//   modifiers as CButtonState bits; a release names the buttons let go, or none for all of
//   them), set the keys seen at idle with setCurrentButtons, call
//   idle() to redraw, then writePng("out.png") or readPixel(x, y).
// - Views: `addView(view)` hands the frame the view's reference (a new view has one), the
//   last added on top. `removeView(view, true)` releases it; `removeView(view, false)` gives
//   the reference back to the caller (the view can be added again later). Adding or removing
//   views from a mouse handler, the handler's own view included, is allowed.
// - setDirty(true)/invalid on a view may come from any thread: they only set a mark, drawn at
//   the next idle.
#include "platform/gui/bitmap.h"
#include "platform/gui/buttons.h"
#include "platform/gui/color.h"
#include "platform/gui/view.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

struct _cairo_surface;
struct _cairo_region;

namespace VSTGUI {

class CDrawContext;

// What the frame needs of the editor that owns it.
class VSTGUIEditorInterface {
public:
    virtual ~VSTGUIEditorInterface() = default;
    // Called on the UI thread when a user gesture on the control with this tag begins or ends.
    virtual void beginEdit(int32_t tag) { (void)tag; }
    virtual void endEdit(int32_t tag) { (void)tag; }
};

class CFrame : public CView {
public:
    CFrame(const CRect& size, void* parentWindow, VSTGUIEditorInterface* editor = nullptr);
    ~CFrame() override;

    VSTGUIEditorInterface* getEditor() const { return editor; }
    bool hasWindow() const;
    // The same: true when a parent was given and the X11 child window opened.
    bool isWindowOpen() const { return hasWindow(); }
    bool isOffscreen() const { return !parentGiven; }
    // The X11 window's name ("Quelvar" until set); nothing offscreen.
    void setWindowName(const char* name);
    // Takes the X11 window off the screen; the frame then draws nothing more. The window's
    // close is the one step that may wait on the X server, where a host may jump out of our
    // call (out of its I/O error handler): called before the frame is forgotten, such a jump
    // leaves a whole frame to forget later, not one half destroyed. Forgetting the frame
    // closes the window too.
    void closeWindow();

    // The image drawn first under every redraw area (remembered); null draws black.
    void setBackground(CBitmap* bitmap);

    bool addView(CView* view);
    bool removeView(CView* view, bool withForget = true);
    bool removeAll(bool withForget = true);
    bool isChild(const CView* view) const;
    int32_t getNbViews() const { return static_cast<int32_t>(views.size()); }
    CView* getView(int32_t index) const;

    // Redraws this part of the window at the next idle (UI thread).
    void invalidRect(const CRect& rect) override;
    CFrame* getFrame() const override { return const_cast<CFrame*>(this); }
    void invalid() override { setDirty(true); }

    // Reads window events, calls onIdle of the views that want it, redraws what is dirty; does
    // nothing once the window's X server went away.
    void idle();

    // The pointer and the buttons and keys as the last mouse event told them: the offscreen
    // input, or the X11 window's press, release, motion and crossing events, which carry the
    // modifier keys, and the keys' own changes while the pointer is in the window (the server
    // reports those as they happen). Never asks the server, so views may look at every idle.
    CPoint& getCurrentMouseLocation(CPoint& where);
    CButtonState getCurrentMouseButtons();

    // Offscreen input, and what the X11 events are turned into.
    void pressMouse(const CPoint& where, const CButtonState& buttons);
    void moveMouse(const CPoint& where, const CButtonState& buttons);
    void releaseMouse(const CPoint& where, const CButtonState& buttons);
    void leaveWindow();
    // The modifier keys as they are now (their bits alone). Taken only while the pointer is in
    // the window: outside it, no view would be hovered at the pointer's last place.
    void changeModifiers(const CButtonState& keys);
    void setCurrentButtons(const CButtonState& buttons) { currentButtons = buttons; }
    // Ends whatever gesture is under way without a release, as if the user had let go outside
    // the toolkit's sight: every view is told (a control ends its edit) and the frame forgets
    // the buttons held and the view holding the mouse. For a call cut short (a host's jump out
    // of a gesture's handler), and done by the frame itself when its window's display goes.
    void cancelMouse();

    // Our own: a view that takes every mouse event while it is set (an open menu list).
    void setModalView(CView* view);
    CView* getModalView() const { return modalView; }
    CView* getMouseCaptureView() const { return captureView; }
    CView* getHoverView() const { return hoverView; }

    // The window's picture (the frame's image), after the last idle.
    bool writePng(const char* path) const;
    CColor readPixel(int x, int y) const;
    _cairo_surface* getImage() const { return image; }
    // The picture's memory: rows of `stride` bytes, each pixel a native-endian 32-bit
    // 0xAARRGGBB, always opaque. Valid until the frame is destroyed; read it after idle().
    struct Pixels {
        const unsigned char* data;
        int width, height, stride;
    };
    Pixels getPixels() const;

    bool isTypeOf(const char* name) const override;
    CBaseObject* newCopy() const override { return nullptr; }
    void draw(CDrawContext*) override {}

private:
    CFrame(const CFrame&) = delete;
    CView* viewAt(const CPoint& where) const;
    void updateHover(const CPoint& where, const CButtonState& buttons);
    using MouseHandler = CMouseEventResult (CView::*)(CPoint&, const CButtonState&);
    // A press or move goes to the modal or capturing view alone, else to each enabled view under
    // the point from the top down until one handles it; with captureHandler, that one captures
    // the mouse. Each is held while its handler runs, since a handler may remove views.
    void sendMouse(const CPoint& where, const CButtonState& buttons, MouseHandler handler,
                   bool captureHandler);
    void forgetReferencesTo(CView* view);
    void redraw();
    void drawAreas(CDrawContext& context, const _cairo_region* areas);

    VSTGUIEditorInterface* editor;
    bool parentGiven;
    std::vector<CView*> views;
    CView* captureView = nullptr;
    CView* hoverView = nullptr;
    CView* modalView = nullptr;
    CPoint mouseLocation;
    bool pointerIn = false;  // since the last mouse event, until the pointer left
    // The window was closed, or its X server went away: nothing can show it any more, so the
    // frame draws nothing from then on.
    bool windowGone = false;
    CButtonState currentButtons;
    int32_t buttonsDown = 0;
    _cairo_surface* image = nullptr;
    struct SurfaceRelease {
        void operator()(_cairo_surface* surface) const;
    };
    // Where redraws are drawn before their areas are copied to `image`; made at the first one.
    std::unique_ptr<_cairo_surface, SurfaceRelease> scratch;
    _cairo_region* pending = nullptr;  // areas to redraw at the next idle
    _cairo_region* exposed = nullptr;  // areas to copy to the window
    class Window;
    std::unique_ptr<Window> window;
    class Held;
    std::vector<CView*> held;  // views kept alive while the frame calls into them
};

}  // namespace VSTGUI

using VSTGUI::VSTGUIEditorInterface;
