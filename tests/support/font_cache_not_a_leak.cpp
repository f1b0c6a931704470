// A process-wide cache of the drawing libraries, which the leak checker reports once the plug-in
// that filled it is unloaded: fontconfig keeps its configuration once Cairo has asked it for a
// face (with the plug-in still loaded it stays reachable, and repeated windows do not grow it).
// Everything Cairo allocates for us is still checked. Fontconfig's allocations are often made
// in the libraries it calls, so matching it needs whole call stacks, hence the slower unwinding.
extern "C" __attribute__((visibility("default"), used)) const char* __lsan_default_suppressions() {
    return "leak:libfontconfig.so\n";
}

extern "C" __attribute__((visibility("default"), used)) const char* __asan_default_options() {
    return "fast_unwind_on_malloc=0";
}
