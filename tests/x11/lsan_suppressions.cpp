// A real window on an X server: fontconfig keeps its configuration, the session bus its
// connection and Xlib its extension records until the process ends.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libfontconfig\nleak:libdbus\nleak:libXext\n";
}
