// Both windows built without their images: a background that cannot be read gives no layout,
// so the window declines to open instead of laying out controls from a width of 0.
#include <gtest/gtest.h>

#include "effects/osmalith/editor.h"
#include "effects/osmalith/osmalith.h"
#include "effects/wendrick/editor.h"
#include "effects/wendrick/wendrick.h"
#include "tests/osmwen/window_texts.h"

namespace quelvar {
namespace test {
namespace {

template <class Effect, class Editor>
void ExpectDeclined() {
    auto* effect = new QuelvarEffects::BaseDLLEdit<Effect, Editor>(host::hostCallback);
    host::Instance instance(effect->getAeffect());
    {
        WindowDriver window(instance);
        EXPECT_FALSE(window.opened());
        instance.setParameter(1, 0.5f);  // reaches an editor with no window
        window.idle();
    }
    EXPECT_EQ(static_cast<vst::AEffGUIEditor*>(effect->getEditor())->getFrame(), nullptr);
    int dummyParent = 0;
    EXPECT_EQ(instance.dispatch(vst::effEditOpen, 0, 0, &dummyParent), 0);
}

TEST(MissingBackground, WindowsDeclineToOpen) {
    ExpectDeclined<QuelvarEffects::Osmalith::BaseDLL, QuelvarEffects::Osmalith::Editor>();
    ExpectDeclined<QuelvarEffects::Wendrick::BaseDLL, QuelvarEffects::Wendrick::Editor>();
}

}  // namespace
}  // namespace test
}  // namespace quelvar
