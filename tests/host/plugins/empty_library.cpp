// A shared library that exports none of the plug-in entry points.
extern "C" __attribute__((visibility("default"))) int NotAPlugin() {
    return 42;
}
