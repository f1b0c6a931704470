#include "platform/gui/frame.h"

#include "platform/gui/draw_context.h"
#include "platform/gui/x11_window.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace VSTGUI {
namespace {

cairo_rectangle_int_t pixelsOf(const CRect& r) {
    int l = static_cast<int>(std::floor(r.left)), t = static_cast<int>(std::floor(r.top));
    int rr = static_cast<int>(std::ceil(r.right)), b = static_cast<int>(std::ceil(r.bottom));
    return {l, t, std::max(0, rr - l), std::max(0, b - t)};
}

}  // namespace

// Keeps views alive while the frame calls into them: a handler may remove views, itself
// included, and the frame must not touch a deleted one. The references are kept in the frame's
// own list rather than on the stack, so that a host that jumps out of a handler (out of its X
// I/O error handler, or out of its handling of one of our calls to it) leaves them there, where
// the frame releases them when it goes. Holds nest as the calls do: each releases its own.
class CFrame::Held {
public:
    explicit Held(CFrame& frame) : frame(frame), first(frame.held.size()) {}
    Held(CFrame& frame, CView* view) : Held(frame) { add(view); }
    ~Held() {
        while (frame.held.size() > first) {
            CView* view = frame.held.back();
            frame.held.pop_back();
            view->forget();
        }
    }
    Held(const Held&) = delete;
    Held& operator=(const Held&) = delete;

    void add(CView* view) {
        view->remember();
        frame.held.push_back(view);
    }
    size_t size() const { return frame.held.size() - first; }
    // By position: the list may grow, and move, while a handler runs.
    CView* operator[](size_t i) const { return frame.held[first + i]; }

private:
    CFrame& frame;
    const size_t first;
};

// The X11 window, reporting the user's mouse to the frame as the offscreen input does.
class CFrame::Window : public WindowEvents, public X11Window {
public:
    Window(CFrame& frame, void* parent, int width, int height)
        : X11Window(parent, width, height, *this), frame(frame) {}

private:
    void pressMouse(const CPoint& where, const CButtonState& buttons) override {
        frame.pressMouse(where, buttons);
    }
    void moveMouse(const CPoint& where, const CButtonState& buttons) override {
        frame.moveMouse(where, buttons);
    }
    void releaseMouse(const CPoint& where, const CButtonState& buttons) override {
        frame.releaseMouse(where, buttons);
    }
    void leaveWindow() override { frame.leaveWindow(); }
    void changeModifiers(const CButtonState& keys) override { frame.changeModifiers(keys); }
    void connectionLost() override {
        frame.windowGone = true;
        frame.cancelMouse();
    }

    CFrame& frame;
};

CFrame::CFrame(const CRect& size, void* parentWindow, VSTGUIEditorInterface* editor)
    : CView(size), editor(editor), parentGiven(parentWindow != nullptr) {
    int w = std::max(1, static_cast<int>(std::ceil(size.getWidth())));
    int h = std::max(1, static_cast<int>(std::ceil(size.getHeight())));
    image = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
    {
        cairo_t* cr = cairo_create(image);
        cairo_set_source_rgb(cr, 0, 0, 0);
        cairo_paint(cr);
        cairo_destroy(cr);
    }
    pending = cairo_region_create();
    exposed = cairo_region_create();
    setDirty(true);
    if (parentWindow) {
        window.reset(new Window(*this, parentWindow, w, h));
        if (!window->isOpen()) window.reset();
    }
}

CFrame::~CFrame() {
    modalView = captureView = hoverView = nullptr;
    removeAll(true);
    for (CView* view : held) view->forget();  // what a jump out of a handler left held
    cairo_region_destroy(exposed);
    cairo_region_destroy(pending);
    cairo_surface_destroy(image);
    window.reset();  // last: see closeWindow
}

void CFrame::SurfaceRelease::operator()(_cairo_surface* surface) const {
    cairo_surface_destroy(surface);
}

bool CFrame::hasWindow() const { return window != nullptr; }

void CFrame::closeWindow() {
    windowGone = true;
    if (window) window->close();
}

void CFrame::setWindowName(const char* name) {
    if (window) window->setName(name);
}

void CFrame::setBackground(CBitmap* bitmap) { CView::setBackground(bitmap); }

bool CFrame::addView(CView* view) {
    if (!view || view == this || view->parent) return false;
    views.push_back(view);
    view->parent = this;
    invalidRect(view->size);
    return true;
}

bool CFrame::removeView(CView* view, bool withForget) {
    auto it = std::find(views.begin(), views.end(), view);
    if (it == views.end()) return false;
    views.erase(it);
    view->parent = nullptr;
    const bool heldTheMouse = view == captureView;
    forgetReferencesTo(view);
    invalidRect(view->size);
    // A view taken out in the middle of its gesture never hears the release: it ends the
    // gesture now (a control ends its edit), while it is still alive.
    if (heldTheMouse) {
        Held keep(*this, view);
        view->onMouseCancel();
    }
    if (withForget) view->forget();
    return true;
}

bool CFrame::removeAll(bool withForget) {
    std::vector<CView*> all = views;
    for (CView* v : all) removeView(v, withForget);
    return true;
}

bool CFrame::isChild(const CView* view) const {
    return std::find(views.begin(), views.end(), view) != views.end();
}

CView* CFrame::getView(int32_t index) const {
    return index >= 0 && index < getNbViews() ? views[index] : nullptr;
}

void CFrame::forgetReferencesTo(CView* view) {
    if (captureView == view) captureView = nullptr;
    if (hoverView == view) hoverView = nullptr;
    if (modalView == view) modalView = nullptr;
}

void CFrame::setModalView(CView* view) {
    modalView = view && isChild(view) ? view : nullptr;
    if (modalView) captureView = nullptr;
}

void CFrame::invalidRect(const CRect& rect) {
    CRect r = rect;
    r.bound(size);
    if (r.isEmpty()) return;
    cairo_rectangle_int_t pixels = pixelsOf(r);
    cairo_region_union_rectangle(pending, &pixels);
}

CView* CFrame::viewAt(const CPoint& where) const {
    for (auto it = views.rbegin(); it != views.rend(); ++it)
        if ((*it)->getMouseEnabled() && (*it)->size.pointInside(where)) return *it;
    return nullptr;
}

void CFrame::updateHover(const CPoint& where, const CButtonState& buttons) {
    CView* now = size.pointInside(where) ? viewAt(where) : nullptr;
    if (now == hoverView) return;
    CView* old = hoverView;
    hoverView = now;
    CPoint p = where;
    if (old) {
        Held keep(*this, old);
        old->onMouseExited(p, buttons);
    }
    if (now && now->parent == this && hoverView == now) {
        Held keep(*this, now);
        now->onMouseEntered(p, buttons);
    }
}

void CFrame::pressMouse(const CPoint& where, const CButtonState& buttons) {
    mouseLocation = where;
    pointerIn = true;
    // A press while a view holds the mouse is part of that view's gesture: the view is not
    // asked again, so no control starts a second edit, and the gesture lasts until every
    // button is up.
    const bool inGesture = captureView && !modalView;
    buttonsDown = buttons.getMouseButtons() | (inGesture ? buttonsDown : 0);
    currentButtons = CButtonState(buttonsDown | buttons.getModifierState());
    updateHover(where, currentButtons);
    if (inGesture) return;
    sendMouse(where, buttons, &CView::onMouseDown, true);
}

void CFrame::moveMouse(const CPoint& where, const CButtonState& buttons) {
    mouseLocation = where;
    pointerIn = true;
    currentButtons = buttons;
    updateHover(where, buttons);
    sendMouse(where, buttons, &CView::onMouseMoved, false);
}

void CFrame::sendMouse(const CPoint& where, const CButtonState& buttons, MouseHandler handler,
                       bool captureHandler) {
    CPoint p = where;
    if (CView* target = modalView ? modalView : captureView) {
        Held keep(*this, target);
        (target->*handler)(p, buttons);
        return;
    }
    Held keep(*this);
    for (auto it = views.rbegin(); it != views.rend(); ++it)
        if ((*it)->getMouseEnabled() && (*it)->size.pointInside(where)) keep.add(*it);
    for (size_t i = 0, count = keep.size(); i < count; ++i) {
        CView* v = keep[i];
        if (v->parent != this) continue;  // removed by an earlier handler
        p = where;
        if ((v->*handler)(p, buttons) == kMouseEventHandled) {
            if (captureHandler && v->parent == this && !modalView) captureView = v;
            return;
        }
    }
}

void CFrame::releaseMouse(const CPoint& where, const CButtonState& buttons) {
    mouseLocation = where;
    pointerIn = true;
    // A release that names no button lets go of them all.
    const int32_t released = buttons.getMouseButtons() ? buttons.getMouseButtons() : buttonsDown;
    const int32_t remaining = buttonsDown & ~released;
    buttonsDown = remaining;
    currentButtons = CButtonState(remaining | buttons.getModifierState());
    CPoint p = where;
    if (modalView) {
        Held keep(*this, modalView);
        modalView->onMouseUp(p, buttons);
    } else if (captureView && remaining == 0) {
        CView* target = captureView;
        captureView = nullptr;
        Held keep(*this, target);
        target->onMouseUp(p, buttons);
    }
    updateHover(where, currentButtons);
}

void CFrame::leaveWindow() {
    pointerIn = false;
    if (!hoverView) return;
    CView* old = hoverView;
    hoverView = nullptr;
    Held keep(*this, old);
    CPoint p = mouseLocation;
    old->onMouseExited(p, currentButtons);
}

void CFrame::changeModifiers(const CButtonState& keys) {
    if (!pointerIn) return;
    currentButtons = CButtonState(currentButtons.getMouseButtons() | keys.getModifierState());
    updateHover(mouseLocation, currentButtons);
}

void CFrame::cancelMouse() {
    buttonsDown = 0;
    currentButtons = CButtonState(currentButtons.getModifierState());
    captureView = nullptr;
    Held keep(*this);
    for (CView* v : views) keep.add(v);
    for (size_t i = 0, count = keep.size(); i < count; ++i)
        if (keep[i]->parent == this) keep[i]->onMouseCancel();
}

CPoint& CFrame::getCurrentMouseLocation(CPoint& where) { return where = mouseLocation; }

CButtonState CFrame::getCurrentMouseButtons() { return currentButtons; }

void CFrame::idle() {
    if (window) window->readEvents();
    if (windowGone) return;
    {
        Held keep(*this);
        for (CView* v : views)
            if (v->wantsIdle()) keep.add(v);
        for (size_t i = 0, count = keep.size(); i < count; ++i)
            if (keep[i]->parent == this) keep[i]->onIdle();
    }
    redraw();
    if (window && !cairo_region_is_empty(exposed)) window->show(image, exposed);
    cairo_region_subtract(exposed, exposed);
}

void CFrame::redraw() {
    if (dirtyMark.exchange(false)) invalidRect(size);
    for (CView* v : views)
        if (v->dirtyMark.exchange(false)) invalidRect(v->size);
    if (cairo_region_is_empty(pending)) return;

    // Views may invalidate while they draw: that goes to the next idle.
    cairo_region_t* areas = cairo_region_copy(pending);
    cairo_region_subtract(pending, pending);
    if (cairo_region_num_rectangles(areas) > 32) {  // many small areas: one over their bounds
        cairo_rectangle_int_t all;
        cairo_region_get_extents(areas, &all);
        cairo_region_destroy(areas);
        areas = cairo_region_create_rectangle(&all);
    }
    if (!scratch)
        scratch.reset(cairo_image_surface_create(CAIRO_FORMAT_ARGB32,
                                                 cairo_image_surface_get_width(image),
                                                 cairo_image_surface_get_height(image)));
    if (cairo_surface_status(scratch.get()) != CAIRO_STATUS_SUCCESS) {
        scratch.reset();  // no memory now: the areas wait for a later idle
        cairo_region_union(pending, areas);
        cairo_region_destroy(areas);
        return;
    }
    {
        CDrawContext context(scratch.get());
        drawAreas(context, areas);
    }
    cairo_t* cr = cairo_create(image);
    for (int i = 0, n = cairo_region_num_rectangles(areas); i < n; ++i) {
        cairo_rectangle_int_t r;
        cairo_region_get_rectangle(areas, i, &r);
        cairo_rectangle(cr, r.x, r.y, r.width, r.height);
    }
    cairo_clip(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_set_source_surface(cr, scratch.get(), 0, 0);
    cairo_paint(cr);
    cairo_destroy(cr);
    cairo_surface_flush(image);
    cairo_region_union(exposed, areas);
    cairo_region_destroy(areas);
}

// Cairo fills a shape without anti-aliasing onto different edge pixels under different clips,
// so a view clipped to the areas being redrawn could come out unlike the same view drawn whole.
// Each view is therefore drawn clipped to its own whole pixels only, into the scratch image
// where the areas' background has just been laid, and only the areas are copied to the picture.
void CFrame::drawAreas(CDrawContext& context, const _cairo_region* areas) {
    auto reset = [&context](const CRect& clip) {
        context.limit = clip;
        context.setClipRect(clip);
        context.setFrameColor(kBlackCColor);
        context.setFillColor(kWhiteCColor);
        context.setFontColor(kWhiteCColor);
        context.setFont(kNormalFont);
        context.setLineWidth(1);
        context.setLineStyle(kLineSolid);
        context.moveTo(CPoint(0, 0));
    };
    const int count = cairo_region_num_rectangles(areas);
    auto area = [areas](int i) {
        cairo_rectangle_int_t r;
        cairo_region_get_rectangle(areas, i, &r);
        return CRect(r.x, r.y, r.x + r.width, r.y + r.height);
    };
    for (int i = 0; i < count; ++i) {
        reset(area(i));
        context.setFillColor(kBlackCColor);
        context.drawRect(area(i), kDrawFilled);
        if (background) background->draw(&context, size);
    }

    const cairo_rectangle_int_t window = pixelsOf(size);
    const CRect bounds(window.x, window.y, window.x + window.width, window.y + window.height);
    Held keep(*this);
    for (CView* v : views) keep.add(v);
    for (size_t n = 0, kept = keep.size(); n < kept; ++n) {
        CView* v = keep[n];
        if (v->parent != this) continue;
        bool wanted = false;
        for (int i = 0; i < count && !wanted; ++i)
            wanted = v->size.rectOverlap(area(i)) && v->checkUpdate(area(i));
        if (!wanted) continue;
        // Whole pixels: a view's edge pixels belong to it even when its edges are fractional.
        cairo_rectangle_int_t px = pixelsOf(v->size);
        CRect clip(px.x, px.y, px.x + px.width, px.y + px.height);
        clip.bound(bounds);
        reset(clip);
        v->draw(&context);
    }
    context.limit = CRect(0, 0, context.getWidth(), context.getHeight());
    context.resetClipRect();
}

bool CFrame::writePng(const char* path) const {
    cairo_surface_flush(image);
    return cairo_surface_write_to_png(image, path) == CAIRO_STATUS_SUCCESS;
}

CFrame::Pixels CFrame::getPixels() const {
    cairo_surface_flush(image);
    return {cairo_image_surface_get_data(image), cairo_image_surface_get_width(image),
            cairo_image_surface_get_height(image), cairo_image_surface_get_stride(image)};
}

CColor CFrame::readPixel(int x, int y) const {
    cairo_surface_flush(image);
    int w = cairo_image_surface_get_width(image), h = cairo_image_surface_get_height(image);
    if (x < 0 || y < 0 || x >= w || y >= h) return kTransparentCColor;
    const unsigned char* row = cairo_image_surface_get_data(image) +
                               static_cast<size_t>(y) * cairo_image_surface_get_stride(image);
    uint32_t pixel;
    std::memcpy(&pixel, row + 4 * x, 4);
    return CColor((pixel >> 16) & 0xff, (pixel >> 8) & 0xff, pixel & 0xff, 255);
}

bool CFrame::isTypeOf(const char* name) const {
    return std::strcmp(name, "CFrame") == 0 || CView::isTypeOf(name);
}

}  // namespace VSTGUI
