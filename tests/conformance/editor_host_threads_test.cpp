// Every plug-in's window driven as some hosts drive it: opened and closed on the host's GUI
// thread, idled from a timer thread, while the GUI thread sends automation and program changes
// between the idles. Views may only be touched inside the host's calls to the window, so under
// ThreadSanitizer (*Thread*) a change shown at once from the GUI thread while the timer thread
// draws shows up here (and a window that joins views to its frame mid-draw crashes).
#include <atomic>
#include <thread>

#include "host/editor_view.h"
#include "platform/vst/offscreen_editor.h"
#include "tests/conformance/conformance.h"

using namespace quelvar;
using namespace quelvar::conformance;

namespace {

bool OpenOffscreen(const host::Instance& instance) {
    return instance.dispatch(vst::effVendorSpecific, vst::kOffscreenMagic, vst::kOffscreenOpen) ==
           1;
}

bool TakePicture(const host::Instance& instance, host::Picture& picture) {
    vst::OffscreenPicture request{0, 0, nullptr};
    if (instance.dispatch(vst::effVendorSpecific, vst::kOffscreenMagic, vst::kOffscreenPicture,
                          &request) != 1 ||
        request.width <= 0 || request.height <= 0)
        return false;
    picture.width = request.width;
    picture.height = request.height;
    picture.pixels.assign(static_cast<size_t>(request.width) * request.height, 0);
    request.pixels = picture.pixels.data();
    return instance.dispatch(vst::effVendorSpecific, vst::kOffscreenMagic, vst::kOffscreenPicture,
                             &request) == 1;
}

// The GUI thread's changes: every parameter once per step, from the last down (a window may
// read the effect's values as it draws, in index order), and now and then a program.
void SendChanges(const host::Instance& instance, unsigned step) {
    for (int32_t index = instance.numParams() - 1; index >= 0; --index)
        instance.setParameter(index, static_cast<float>((step * 7 + index * 13) % 101) / 100.0f);
    if (step % 3 == 0) instance.setProgram(static_cast<int32_t>(step / 3 % 16));
}

// The timer thread: idles the window until it has idled `idles` times, then closes it if asked.
class TimerThread {
public:
    TimerThread(const host::Instance& instance, int idles, bool closes)
        : timer([this, &instance, idles, closes] {
              for (int i = 0; i < idles; ++i) instance.dispatch(vst::effEditIdle);
              if (closes) instance.dispatch(vst::effEditClose);
              done.store(true);
          }) {}
    ~TimerThread() { Join(); }
    bool Done() const { return done.load(); }
    void Join() {
        if (timer.joinable()) timer.join();
    }

private:
    std::atomic<bool> done{false};
    std::thread timer;
};

template <class Work>
void OnTimerThread(Work work) {
    std::thread(work).join();
}

class EditorHostThreads : public PluginTest {};

TEST_P(EditorHostThreads, OpenedOnTheGuiThreadIdledFromATimerThread) {
    auto plugin = fresh();
    const host::Instance& instance = *plugin;
    unsigned step = 0;
    for (int round = 0; round < 100; ++round) {
        ASSERT_TRUE(OpenOffscreen(instance)) << "round " << round;
        const bool timerCloses = round % 2 == 1;
        {
            TimerThread timer(instance, 3, timerCloses);
            // At least one step, so a change also lands before the timer's first idle.
            do SendChanges(instance, ++step);
            while (!timer.Done());
        }
        if (!timerCloses) instance.dispatch(vst::effEditClose);
    }

    // The last changes, sent between idles, are shown at the timer's next idle: the window
    // then looks like a fresh one opened on the same values.
    ASSERT_TRUE(OpenOffscreen(instance));
    OnTimerThread([&] { instance.dispatch(vst::effEditIdle); });
    SendChanges(instance, ++step);
    SendChanges(instance, ++step);
    host::Picture shown;
    OnTimerThread([&] {
        instance.dispatch(vst::effEditIdle);
        EXPECT_TRUE(TakePicture(instance, shown));
    });
    instance.dispatch(vst::effEditClose);

    auto reference = fresh();
    reference->setProgram(instance.program());
    for (int32_t i = 0; i < instance.numParams(); ++i)
        reference->setParameter(i, instance.getParameter(i));
    host::Picture expected;
    ASSERT_TRUE(OpenOffscreen(*reference));
    reference->dispatch(vst::effEditIdle);
    ASSERT_TRUE(TakePicture(*reference, expected));
    reference->dispatch(vst::effEditClose);
    EXPECT_EQ(host::countDifferentPixels(shown, expected), 0);
}

QUELVAR_FOR_EVERY_PLUGIN(EditorHostThreads);

}  // namespace
