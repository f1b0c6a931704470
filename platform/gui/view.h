#pragma once
// A rectangle of the window that draws itself and may take mouse events. Views sit directly in
// a frame, in window coordinates; the frame draws them in the order they were added (the last
// on top) and gives the mouse to the topmost first.
#include "platform/gui/base_object.h"
#include "platform/gui/buttons.h"
#include "platform/gui/geometry.h"

#include <atomic>

namespace VSTGUI {

class CBitmap;
class CDrawContext;
class CFrame;

enum CMouseEventResult : int32_t {
    kMouseEventNotImplemented = 0,
    kMouseEventHandled,
    kMouseEventNotHandled,
};

class CView : public CBaseObject {
public:
    explicit CView(const CRect& size);
    // A copy is not attached to any frame; it shares the background bitmap (remembered).
    CView(const CView& other);
    ~CView() override;

    // Called by the frame's idle on the UI thread to paint the view; the context is clipped to
    // the view's rectangle in whole pixels, whatever part of it is being redrawn. The default
    // draws the background.
    virtual void draw(CDrawContext* context);
    // Called by the frame's idle on the UI thread before draw: false skips this view for a
    // redraw of `updateRect`. The default: the view's rectangle meets it.
    virtual bool checkUpdate(const CRect& updateRect);

    // Called on the UI thread by the frame's mouse dispatch (idle, or injected offscreen).
    // A handled press captures the mouse for one gesture, which lasts until no button is down:
    // the moves go to this view, other buttons pressed meanwhile are part of the gesture and
    // are not passed on, and onMouseUp comes once, when the last button is released.
    // Positions are window coordinates.
    virtual CMouseEventResult onMouseDown(CPoint& where, const CButtonState& buttons);
    virtual CMouseEventResult onMouseUp(CPoint& where, const CButtonState& buttons);
    virtual CMouseEventResult onMouseMoved(CPoint& where, const CButtonState& buttons);
    // Called on the UI thread when the view's gesture ends without a release: the view leaves
    // the frame while it holds the mouse (it is no longer in the frame then), or the frame
    // cancels every gesture (CFrame::cancelMouse), also on views that hold none, which then
    // have nothing to end.
    virtual CMouseEventResult onMouseCancel() { return kMouseEventNotHandled; }
    // Called on the UI thread when the view becomes, or stops being, the topmost view under
    // the pointer (also during a drag, and when the pointer leaves the window).
    virtual CMouseEventResult onMouseEntered(CPoint& where, const CButtonState& buttons);
    virtual CMouseEventResult onMouseExited(CPoint& where, const CButtonState& buttons);

    // Called by the frame's idle on the UI thread while the view wants idle calls.
    virtual void onIdle() {}
    // May be set before the view is in a frame.
    void setWantsIdle(bool wants) { idleWanted = wants; }
    bool wantsIdle() const { return idleWanted; }

    // setDirty(true) and invalid: any thread; they only set a mark, and the frame's next idle
    // redraws the view. setDirty(false): UI thread, as a view's draw ends. A frame takes a
    // view's mark itself right before it draws the view, so in a frame setDirty(false) leaves
    // the mark alone: one that another thread set while the view was drawing stays for the next
    // idle. Out of a frame it clears the mark.
    virtual void setDirty(bool dirty = true);
    bool isDirty() const { return dirtyMark.load(std::memory_order_acquire); }
    virtual void invalid() { setDirty(true); }

    const CRect& getViewSize() const { return size; }
    CRect& getViewSize(CRect& rect) const { return rect = size; }
    // UI thread. Old and new rectangles are redrawn.
    virtual void setViewSize(const CRect& rect, bool invalidate = true);
    double getWidth() const { return size.getWidth(); }
    double getHeight() const { return size.getHeight(); }

    void setMouseEnabled(bool enabled) { mouseEnabled = enabled; }
    bool getMouseEnabled() const { return mouseEnabled; }

    // The background is remembered by the view and forgotten when replaced or destroyed.
    void setBackground(CBitmap* bitmap);
    CBitmap* getBackground() const { return background; }

    // The frame the view sits in, or null; a frame answers itself.
    virtual CFrame* getFrame() const;
    bool isAttached() const { return parent != nullptr; }
    // UI thread: redraws this part of the window at the next idle; a view passes it to the
    // frame it sits in.
    virtual void invalidRect(const CRect& rect);

    bool isTypeOf(const char* name) const override;
    CBaseObject* newCopy() const override { return new CView(*this); }

protected:
    CRect size;
    CBitmap* background = nullptr;

private:
    friend class CFrame;
    CView& operator=(const CView&) = delete;
    // The frame the view sits in, known only as a view so that views need nothing of frames.
    CView* parent = nullptr;
    std::atomic<bool> dirtyMark{true};
    bool idleWanted = false;
    bool mouseEnabled = true;
};

}  // namespace VSTGUI
