// Every plug-in's window driven as some hosts drive it: opened and closed on the host's GUI
// thread, idled from a timer thread, while the GUI thread sends automation and program changes
// between the idles. Views may only be touched inside the host's calls to the window, so under
// ThreadSanitizer (*Thread*) a change shown at once from the GUI thread while the timer thread
// draws shows up here (and a window that joins views to its frame mid-draw crashes).
#include <atomic>
#include <thread>

#include "host/editor_view.h"
#include "tests/conformance/conformance.h"

using namespace quelvar;
using namespace quelvar::conformance;

namespace {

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
        host::OffscreenEditor editor(instance);
        ASSERT_TRUE(editor.open()) << "round " << round;
        const bool timerCloses = round % 2 == 1;
        {
            TimerThread timer(instance, 3, timerCloses);
            // At least one step, so a change also lands before the timer's first idle.
            do SendChanges(instance, ++step);
            while (!timer.Done());
        }
        if (timerCloses) editor.detach();  // else closed here, on the GUI thread
    }

    // The last changes, sent between idles, are shown at the timer's next idle: the window
    // then looks like a fresh one opened on the same values.
    host::Picture shown;
    {
        host::OffscreenEditor editor(instance);
        ASSERT_TRUE(editor.open());
        OnTimerThread([&] { editor.idle(); });
        SendChanges(instance, ++step);
        SendChanges(instance, ++step);
        OnTimerThread([&] {
            editor.idle();
            EXPECT_TRUE(editor.picture(shown));
        });
    }

    auto reference = fresh();
    reference->setProgram(instance.program());
    for (int32_t i = 0; i < instance.numParams(); ++i)
        reference->setParameter(i, instance.getParameter(i));
    host::Picture expected;
    host::OffscreenEditor referenceEditor(*reference);
    ASSERT_TRUE(referenceEditor.open());
    referenceEditor.idle();
    ASSERT_TRUE(referenceEditor.picture(expected));
    EXPECT_EQ(host::countDifferentPixels(shown, expected), 0);
}

QUELVAR_FOR_EVERY_PLUGIN(EditorHostThreads);

}  // namespace
