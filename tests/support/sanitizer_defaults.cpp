// Linked into every test program. System libraries that keep a little memory for the life of the
// process (fontconfig's parsed configuration, GLib/GTK type registries, GStreamer's registry, the web
// engine's script heap) are told to the leak checker of the sanitizer build, so that it reports only leaks
// of our own.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libfontconfig.so\n"
           "leak:libglib-2.0.so\n"
           "leak:libgobject-2.0.so\n"
           "leak:libgtk-3.so\n"
           "leak:libgdk-3.so\n"
           "leak:libgstreamer-1.0.so\n"
           "leak:libpango-1.0.so\n"
           "leak:libpangoft2-1.0.so\n"
           "leak:libjavascriptcoregtk-4.0.so\n"
           "leak:libwebkit2gtk-4.0.so\n";
}
