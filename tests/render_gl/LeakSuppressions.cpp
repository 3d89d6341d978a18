// Mesa's software driver does not free the draw stage it makes for GL feedback mode when
// the context is destroyed. The sanitizer build's leak checker reads this hook and passes
// over leaks allocated inside the driver; leaks of our own allocations are still reported.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:swrast_dri.so\n";
}
