// A real window on an X server: fontconfig keeps its configuration and the session bus
// its connection until the process ends.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libfontconfig\nleak:libdbus\n";
}
