// The window beside a host automating from its own thread and audio running on another.
#include <gtest/gtest.h>
