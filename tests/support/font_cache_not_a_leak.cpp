// Process-wide caches of the drawing libraries, which the leak checker reports once the plug-in
// that filled them is unloaded: fontconfig keeps its configuration once Cairo has asked it for a
// face, and Cairo keeps what cairo_paint sets aside for its sources (with the plug-in still
// loaded both stay reachable, and repeated windows do not grow them). Surfaces and contexts we
// create are allocated outside cairo_paint, so a leak of ours is still caught. Matching a call
// inside Cairo needs whole call stacks, hence the slower unwinding.
extern "C" __attribute__((visibility("default"), used)) const char* __lsan_default_suppressions() {
    return "leak:libfontconfig.so\nleak:cairo_paint\n";
}

extern "C" __attribute__((visibility("default"), used)) const char* __asan_default_options() {
    return "fast_unwind_on_malloc=0";
}
