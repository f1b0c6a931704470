#pragma once
// The whole toolkit: include this in editors and widgets.
#include "platform/gui/base_object.h"
#include "platform/gui/bitmap.h"
#include "platform/gui/buttons.h"
#include "platform/gui/color.h"
#include "platform/gui/control.h"
#include "platform/gui/controls.h"
#include "platform/gui/draw_context.h"
#include "platform/gui/font.h"
#include "platform/gui/frame.h"
#include "platform/gui/geometry.h"
#include "platform/gui/offscreen_context.h"
#include "platform/gui/view.h"
