// Values, mouse dispatch, redraw by region and the standard controls, on offscreen frames.
#include "tests/gui/gui_test_support.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <functional>
#include <limits>
#include <thread>
#include <utility>

using namespace VSTGUI;
using gui_test::Probe;
using Log = std::vector<std::string>;

namespace {

struct Listener : CControlListener {
    Log log;
    void valueChanged(CControl* c) override {
        log.push_back("changed " + std::to_string(c->getValue()));
    }
    void controlBeginEdit(CControl*) override { log.push_back("begin"); }
    void controlEndEdit(CControl*) override { log.push_back("end"); }
};

struct Editor : VSTGUIEditorInterface {
    Log log;
    void beginEdit(int32_t tag) override { log.push_back("begin " + std::to_string(tag)); }
    void endEdit(int32_t tag) override { log.push_back("end " + std::to_string(tag)); }
};

// A control that stores a value as it comes, past its range, as a graph view does.
struct RawControl : CControl {
    using CControl::CControl;
    void store(float v) { value = v; }
};

constexpr CButtonState kLeft(kLButton), kRight(kRButton);

}  // namespace

TEST(ControlValue, SetValueClampsAndMarksDirtyOnlyOnChange) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        float min, max, old, set, stored;
        bool dirty;
    };
    const Case cases[] = {
        {0, 1, 0, 0.5f, 0.5f, true}, {0, 1, 0.5f, 0.5f, 0.5f, false},
        {0, 1, 0.5f, 1.5f, 1, true}, {0, 1, 0.5f, -2, 0, true},
        {0, 1, 1, 7, 1, false},      {0.1f, 20, 0.1f, 0, 0.1f, false},
        {-1, 1, 0, -1, -1, true},    {0, 360, 10, 360, 360, true},
        {0, 1, 0.5f, nan, 0, true},
    };
    for (const Case& c : cases) {
        RawControl control(CRect(0, 0, 10, 10));
        control.setMin(c.min);
        control.setMax(c.max);
        control.store(c.old);
        control.setDirty(false);
        control.setValue(c.set);
        EXPECT_EQ(control.getValue(), c.stored) << c.min << ".." << c.max << " set " << c.set;
        EXPECT_EQ(control.isDirty(), c.dirty) << c.min << ".." << c.max << " set " << c.set;
    }
    RawControl raw(CRect(0, 0, 10, 10));
    raw.store(48.5f);  // outside 0..1: read back as stored
    EXPECT_EQ(raw.getValue(), 48.5f);
}

TEST(ControlValue, EditsReachListenerAndFrameEditor) {
    Editor editor;
    Listener listener;
    CFrame* frame = new CFrame(CRect(0, 0, 50, 50), nullptr, &editor);
    auto* control = new CControl(CRect(0, 0, 10, 10), &listener, 7);
    frame->addView(control);
    control->beginEdit();
    control->setValue(0.25f);
    control->valueChanged();
    control->endEdit();
    EXPECT_EQ(listener.log, (Log{"begin", "changed 0.250000", "end"}));
    EXPECT_EQ(editor.log, (Log{"begin 7", "end 7"}));
    frame->forget();
}

class Dispatch : public ::testing::Test {
protected:
    // a under b where they overlap (40..60); b added last is on top.
    void SetUp() override {
        frame = new CFrame(CRect(0, 0, 100, 100), nullptr);
        a = new Probe("a", CRect(0, 0, 60, 60), &log);
        b = new Probe("b", CRect(40, 40, 100, 100), &log);
        frame->addView(a);
        frame->addView(b);
    }
    void TearDown() override { frame->forget(); }
    CFrame* frame;
    Probe *a, *b;
    Log log;
};

TEST_F(Dispatch, PressCapturesMovesAndReleaseOutsideTheView) {
    frame->pressMouse(CPoint(50, 50), kLeft);
    frame->moveMouse(CPoint(5, 95), kLeft);
    frame->releaseMouse(CPoint(5, 95), kLeft);
    EXPECT_EQ(log, (Log{"b:entered", "b:down", "b:exited", "b:moved", "b:up"}));
    EXPECT_EQ(frame->getMouseCaptureView(), nullptr);
}

TEST_F(Dispatch, EnterAndExitFollowTheTopmostViewDuringADragAndWhenLeaving) {
    frame->pressMouse(CPoint(50, 50), kLeft);
    frame->moveMouse(CPoint(10, 10), kLeft);  // over a only, still dragging b
    frame->moveMouse(CPoint(50, 50), kLeft);
    frame->releaseMouse(CPoint(50, 50), kLeft);
    frame->leaveWindow();
    EXPECT_EQ(log, (Log{"b:entered", "b:down", "b:exited", "a:entered", "b:moved", "a:exited",
                        "b:entered", "b:moved", "b:up", "b:exited"}));
}

TEST_F(Dispatch, UnhandledPressFallsThroughAndReleaseNeedsACapture) {
    Probe* top = new Probe("top", CRect(40, 40, 60, 60), &log, false);
    frame->addView(top);
    frame->pressMouse(CPoint(50, 50), kRight);
    EXPECT_EQ(log, (Log{"top:entered", "top:down", "b:down"}));
    frame->releaseMouse(CPoint(50, 50), kRight);
    log.clear();
    b->setMouseEnabled(false);
    frame->pressMouse(CPoint(80, 80), kLeft);  // nothing takes it
    frame->releaseMouse(CPoint(80, 80), kLeft);
    frame->moveMouse(CPoint(10, 10), CButtonState(0));  // button-less: the view under it
    EXPECT_EQ(log, (Log{"top:exited", "a:entered", "a:moved"}));
}

// A press captures the mouse for one gesture: other buttons pressed meanwhile reach no view,
// the release comes once, with the last button (or with a release naming none), and a view
// taken out of the frame mid-gesture hears the gesture end.
TEST_F(Dispatch, OneGestureUntilEveryButtonIsUp) {
    const CButtonState kBoth(kLButton | kRButton);
    frame->pressMouse(CPoint(50, 50), kLeft);
    frame->pressMouse(CPoint(50, 50), kBoth);
    frame->releaseMouse(CPoint(50, 50), kRight);
    frame->moveMouse(CPoint(55, 55), kLeft);
    frame->pressMouse(CPoint(55, 55), kRight);  // as a driver may name only the new button
    frame->releaseMouse(CPoint(55, 55), kLeft);
    EXPECT_EQ(frame->getMouseCaptureView(), b);
    frame->releaseMouse(CPoint(55, 55), kRight);
    EXPECT_EQ(frame->getMouseCaptureView(), nullptr);
    frame->pressMouse(CPoint(50, 50), kLeft);
    frame->pressMouse(CPoint(50, 50), kRight);  // named alone, and let go first
    frame->releaseMouse(CPoint(50, 50), kRight);
    EXPECT_EQ(frame->getMouseCaptureView(), b) << "the left button is still down";
    frame->releaseMouse(CPoint(50, 50), kLeft);
    EXPECT_EQ(frame->getMouseCaptureView(), nullptr);
    EXPECT_EQ(log, (Log{"b:entered", "b:down", "b:moved", "b:up", "b:down", "b:up"}));

    log.clear();
    frame->pressMouse(CPoint(50, 50), kBoth);
    frame->releaseMouse(CPoint(50, 50), CButtonState(0));
    EXPECT_EQ(frame->getMouseCaptureView(), nullptr);
    frame->pressMouse(CPoint(50, 50), kLeft);
    b->remember();
    frame->removeView(b, true);
    frame->releaseMouse(CPoint(50, 50), kLeft);
    EXPECT_EQ(log, (Log{"b:down", "b:up", "b:down", "b:cancel", "a:entered"}));
    b->forget();
}

TEST_F(Dispatch, ModifiersAreReadableAtIdle) {
    frame->moveMouse(CPoint(20, 30), CButtonState(kShift));
    frame->setCurrentButtons(CButtonState(kControl | kShift));
    CPoint where;
    frame->getCurrentMouseLocation(where);
    EXPECT_EQ(where, CPoint(20, 30));
    EXPECT_EQ(frame->getCurrentMouseButtons().getModifierState(), kControl | kShift);
}

// The keys change with the pointer at rest (the X11 window hears of it from the server): taken,
// buttons kept, while the pointer is in the window; outside it they would be applied where the
// pointer left, so they wait for the next mouse event.
TEST_F(Dispatch, KeysChangedWithThePointerAtRestCountOnlyInTheWindow) {
    frame->pressMouse(CPoint(20, 30), kLeft);
    frame->changeModifiers(CButtonState(kShift));
    EXPECT_EQ(frame->getCurrentMouseButtons(), CButtonState(kLButton | kShift));
    frame->releaseMouse(CPoint(20, 30), kLeft);
    frame->changeModifiers(CButtonState(kControl));
    EXPECT_EQ(frame->getCurrentMouseButtons(), CButtonState(kControl));
    frame->leaveWindow();
    frame->changeModifiers(CButtonState(kShift));
    EXPECT_EQ(frame->getCurrentMouseButtons().getModifierState(), kControl);
}

TEST(DispatchRemoval, HandlerMayRemoveViewsItselfIncluded) {
    // b removes a and itself (released) while handling its press: the frame keeps no
    // reference to either, and later events reach what is left.
    Log log;
    CFrame* frame = new CFrame(CRect(0, 0, 100, 100), nullptr);
    Probe* under = new Probe("under", CRect(0, 0, 100, 100), &log);
    Probe* a = new Probe("a", CRect(0, 0, 60, 60), &log);
    Probe* b = new Probe("b", CRect(40, 40, 100, 100), &log);
    frame->addView(under);
    frame->addView(a);
    frame->addView(b);
    b->onPress = [frame, a, b] {
        frame->removeView(a, true);
        frame->removeView(b, true);
    };
    frame->pressMouse(CPoint(50, 50), kLeft);
    EXPECT_EQ(frame->getNbViews(), 1);
    EXPECT_EQ(frame->getMouseCaptureView(), nullptr);
    EXPECT_EQ(frame->getHoverView(), nullptr);
    frame->moveMouse(CPoint(51, 51), kLeft);
    frame->releaseMouse(CPoint(51, 51), kLeft);
    EXPECT_EQ(log, (Log{"b:entered", "b:down", "under:entered", "under:moved"}));
    frame->idle();
    frame->forget();
}

class Redraw : public ::testing::Test {
protected:
    static constexpr CColor kBack{0, 0, 255};
    void SetUp() override {
        png = gui_test::solidPng(100, 100, kBack);
        RegisterBitmapResource(900, png.data(), png.size());
        frame = new CFrame(CRect(0, 0, 100, 100), nullptr);
        CBitmap* background = new CBitmap(CResourceDescription(900));
        frame->setBackground(background);
        background->forget();
    }
    void TearDown() override { frame->forget(); }
    std::vector<unsigned char> png;
    CFrame* frame;
};

namespace {
// A large view that, like a closed panel, draws and redraws only its top strip.
struct Panel : CView {
    using CView::CView;
    bool checkUpdate(const CRect& r) override { return strip.rectOverlap(r); }
    void draw(CDrawContext* context) override {
        context->setFillColor(kWhiteCColor);
        context->drawRect(strip, kDrawFilled);
    }
    CRect strip{0, 0, 100, 10};
};
}  // namespace

TEST_F(Redraw, RemovedGroupShowsBackgroundAndComesBackWhole) {
    Panel* panel = new Panel(CRect(0, 0, 100, 100));
    Probe* c1 = new Probe("c1", CRect(10, 20, 30, 40), nullptr);
    Probe* c2 = new Probe("c2", CRect(50, 60, 70, 80), nullptr);
    c2->color = kGreenCColor;
    frame->addView(panel);
    frame->addView(c1);
    frame->addView(c2);
    frame->idle();
    EXPECT_EQ(frame->readPixel(20, 30), kRedCColor);
    EXPECT_EQ(frame->readPixel(60, 70), kGreenCColor);
    EXPECT_EQ(frame->readPixel(5, 5), kWhiteCColor);
    EXPECT_EQ(frame->readPixel(5, 50), kBack);

    frame->removeView(c1, false);
    frame->removeView(c2, false);
    frame->idle();
    EXPECT_EQ(frame->readPixel(20, 30), kBack);
    EXPECT_EQ(frame->readPixel(60, 70), kBack);

    frame->addView(c1);
    frame->addView(c2);
    frame->removeView(c1, false);
    frame->removeView(c2, false);
    panel->invalid();
    frame->addView(c1);
    frame->addView(c2);
    frame->idle();
    EXPECT_EQ(frame->readPixel(20, 30), kRedCColor);
    EXPECT_EQ(frame->readPixel(60, 70), kGreenCColor);
    EXPECT_EQ(frame->readPixel(29, 39), kRedCColor);
    EXPECT_EQ(frame->readPixel(30, 40), kBack);
    EXPECT_EQ(frame->readPixel(5, 5), kWhiteCColor);
    EXPECT_EQ(frame->readPixel(5, 50), kBack);
}

TEST_F(Redraw, ThreadMarkIsDrawnAtTheNextIdleOnly) {
    Probe* view = new Probe("v", CRect(10, 10, 20, 20), nullptr);
    frame->addView(view);
    frame->idle();
    int draws = view->draws;
    frame->idle();
    EXPECT_EQ(view->draws, draws);  // nothing dirty, nothing drawn
    std::thread([view] {
        view->color = kGreenCColor;
        view->setDirty(true);
    }).join();
    EXPECT_EQ(view->draws, draws);
    EXPECT_EQ(frame->readPixel(15, 15), kRedCColor);
    frame->idle();
    EXPECT_EQ(view->draws, draws + 1);
    EXPECT_EQ(frame->readPixel(15, 15), kGreenCColor);
}

TEST_F(Redraw, ThreadMarksWhileTheFrameIdles) {
    // Another thread marks views (and the frame) dirty while the UI thread redraws: only the
    // marks are shared, so this is race-free and the last mark is drawn.
    Probe* view = new Probe("v", CRect(10, 10, 20, 20), nullptr);
    frame->addView(view);
    std::atomic<bool> done{false};
    std::thread marker([&] {
        for (int i = 0; i < 2000; ++i) {
            view->color = i % 2 ? kGreenCColor : kRedCColor;
            view->setDirty(true);
            if (i % 100 == 0) frame->invalid();
        }
        view->color = kGreenCColor;
        view->setDirty(true);
        done = true;
    });
    while (!done) frame->idle();
    marker.join();
    frame->idle();
    EXPECT_EQ(frame->readPixel(15, 15), kGreenCColor);
}

TEST_F(Redraw, ThreadMarkSetWhileTheViewDrawsSurvivesTheDrawsOwnClear) {
    // Views end their draw with setDirty(false), as every view of the editors does.
    struct Clearing : Probe {
        using Probe::Probe;
        std::function<void()> whileDrawing;
        void draw(CDrawContext* context) override {
            Probe::draw(context);
            if (whileDrawing) std::exchange(whileDrawing, nullptr)();
            setDirty(false);
        }
    };
    auto* view = new Clearing("v", CRect(10, 10, 20, 20), nullptr);
    frame->addView(view);
    frame->idle();
    view->setDirty(true);
    view->whileDrawing = [view] {
        std::thread([view] {
            view->color = kGreenCColor;
            view->setDirty(true);
        }).join();
    };
    frame->idle();
    EXPECT_EQ(frame->readPixel(15, 15), kRedCColor);  // drawn before the new colour came
    EXPECT_TRUE(view->isDirty());
    frame->idle();
    EXPECT_EQ(frame->readPixel(15, 15), kGreenCColor);

    // Out of a frame the draw's clear is the only one, and it clears.
    view->remember();
    frame->removeView(view, true);
    view->setDirty(true);
    view->setDirty(false);
    EXPECT_FALSE(view->isDirty());
    view->forget();
}

TEST_F(Redraw, IdleReachesViewsThatAskedBeforeBeingAdded) {
    struct Idler : CView {
        using CView::CView;
        int idles = 0;
        void onIdle() override { ++idles; }
    };
    Idler* idler = new Idler(CRect(0, 0, 5, 5));
    idler->setWantsIdle(true);
    frame->addView(idler);
    frame->idle();
    frame->idle();
    EXPECT_EQ(idler->idles, 2);
}

TEST(Bitmap, SizeComesFromTheHeaderAndUnknownIdsAreEmpty) {
    std::vector<unsigned char> png = gui_test::solidPng(37, 13, kWhiteCColor);
    RegisterBitmapResource(901, png.data(), png.size());
    CBitmap* known = new CBitmap(CResourceDescription(901));
    CBitmap* unknown = new CBitmap(CResourceDescription(12345));
    EXPECT_EQ(known->getWidth(), 37);
    EXPECT_EQ(known->getHeight(), 13);
    EXPECT_FALSE(unknown->isLoaded());
    EXPECT_EQ(unknown->getWidth(), 0);
    std::vector<unsigned char> damaged(png.begin(), png.begin() + 30);  // header only
    RegisterBitmapResource(902, damaged.data(), damaged.size());
    CBitmap* broken = new CBitmap(CResourceDescription(902));
    CFrame* frame = new CFrame(CRect(0, 0, 40, 40), nullptr);
    frame->setBackground(broken);  // draws nothing, does not fail
    frame->idle();
    EXPECT_EQ(frame->readPixel(1, 1), kBlackCColor);
    frame->forget();
    broken->forget();
    known->forget();
    unknown->forget();
}

TEST(OptionMenu, ListOpensInsideTheFrameAndAClickChooses) {
    Listener listener;
    CFrame* frame = new CFrame(CRect(0, 0, 200, 120), nullptr);
    auto* menu = new COptionMenu(CRect(100, 90, 160, 106), &listener, 9);
    for (const char* entry : {"1 (fastest)", "2", "3", "4 (best)"}) menu->addEntry(entry);
    menu->setCurrent(4);  // past the end: the last entry
    EXPECT_EQ(menu->getCurrentIndex(), 3);
    frame->addView(menu);
    frame->pressMouse(CPoint(120, 95), kLeft);
    frame->releaseMouse(CPoint(120, 95), kLeft);
    CView* list = menu->getOpenList();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(frame->getNbViews(), 2);
    const CRect& r = list->getViewSize();
    EXPECT_LE(r.bottom, 120);  // no room below: it opens above, within the window
    EXPECT_TRUE(listener.log.empty());
    frame->idle();
    // Second row ("2").
    double row = (r.getHeight() - 2) / 4;
    CPoint second(r.left + 5, r.top + 1 + row * 1.5);
    frame->moveMouse(second, CButtonState(0));
    frame->pressMouse(second, kLeft);
    frame->releaseMouse(second, kLeft);
    EXPECT_EQ(menu->getCurrentIndex(), 1);
    EXPECT_EQ(listener.log, (Log{"begin", "changed 1.000000", "end"}));
    EXPECT_EQ(menu->getOpenList(), nullptr);
    EXPECT_EQ(frame->getNbViews(), 1);
    // A click outside an open list closes it without a change.
    frame->pressMouse(CPoint(120, 95), kLeft);
    frame->releaseMouse(CPoint(120, 95), kLeft);
    frame->pressMouse(CPoint(5, 5), kLeft);
    frame->releaseMouse(CPoint(5, 5), kLeft);
    EXPECT_EQ(menu->getOpenList(), nullptr);
    EXPECT_EQ(listener.log.size(), 3u);
    frame->idle();
    frame->forget();
}

TEST(VerticalSlider, HandleFollowsValueAndDragFromTheBottom) {
    std::vector<unsigned char> track = gui_test::solidPng(16, 186, kGreyCColor);
    std::vector<unsigned char> knob = gui_test::solidPng(16, 10, kWhiteCColor);
    RegisterBitmapResource(903, track.data(), track.size());
    RegisterBitmapResource(904, knob.data(), knob.size());
    CBitmap* back = new CBitmap(CResourceDescription(903));
    CBitmap* handle = new CBitmap(CResourceDescription(904));
    Listener listener;
    CFrame* frame = new CFrame(CRect(0, 0, 60, 260), nullptr);
    auto* slider = new CVerticalSlider(CRect(12, 58, 28, 244), &listener, 7, 58, 186 + 57 - 10,
                                       handle, back, CPoint(0, 0), kBottom);
    frame->addView(slider);
    EXPECT_EQ(slider->handleTop(), 233);  // value 0 at the bottom
    slider->setValue(1);
    EXPECT_EQ(slider->handleTop(), 58);
    slider->setValue(0);
    frame->idle();
    EXPECT_EQ(frame->readPixel(20, 235), kWhiteCColor);
    EXPECT_EQ(frame->readPixel(20, 100), kGreyCColor);

    frame->pressMouse(CPoint(20, 238), kLeft);  // on the handle: no jump
    frame->moveMouse(CPoint(20, 238 - 175), kLeft);
    frame->moveMouse(CPoint(20, 0), kLeft);  // past the end stays at 1
    frame->releaseMouse(CPoint(20, 0), kLeft);
    EXPECT_EQ(slider->getValue(), 1);
    EXPECT_EQ(listener.log, (Log{"begin", "changed 1.000000", "end"}));
    frame->forget();
    back->forget();
    handle->forget();
}
