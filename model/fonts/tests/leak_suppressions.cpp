// fontconfig loses a few hundred bytes while it parses its configuration files, once per process;
// the leak checker of the sanitizer build is told so that it reports only leaks of our own.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libfontconfig.so\n";
}
