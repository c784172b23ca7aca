// Linked into the programs of the sanitizer build (the editor and the projector launcher), never into a
// library or a test (the tests have tests/support/sanitizer_defaults.cpp). The leak checker is told of the
// libraries that keep memory for the life of the process, by name: the web engine (WebKitGTK, its
// JavaScriptCore, wx's web view, which keeps the last answers to the page's requests), and the toolkit's
// font and accessibility layers, whose caches (fontconfig's, reached through pango, and cairo's faces of
// named fonts) outlive the windows.
// The system libraries keep no frame pointers: only the full unwinder sees through them to the names.
extern "C" const char* __asan_default_options() {
    return "fast_unwind_on_malloc=0";
}

extern "C" const char* __lsan_default_suppressions() {
    return "leak:libwebkit2gtk-4.0.so\n"
           "leak:libjavascriptcoregtk-4.0.so\n"
           "leak:libwx_gtk3u_webview-3.2.so\n"
           "leak:libpango-1.0.so\n"
           "leak:libpangoft2-1.0.so\n"
           "leak:libatk-bridge-2.0.so\n"
           "leak:cairo_toy_font_face_create\n";
}
