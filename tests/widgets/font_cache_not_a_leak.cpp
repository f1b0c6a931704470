// fontconfig keeps its configuration for the life of the process once Cairo has asked it for a
// face; that one-time cache is not a leak of ours.
extern "C" __attribute__((visibility("default"), used)) const char* __lsan_default_suppressions() {
    return "leak:libfontconfig.so\n";
}
