// fontconfig keeps its configuration until the process ends; LeakSanitizer would fail
// every test run that loads a font.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libfontconfig\n";
}
