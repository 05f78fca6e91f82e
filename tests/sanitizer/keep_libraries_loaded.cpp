// Sanitizer builds only. The graphics drivers SDL loads for a window (EGL, Mesa, LLVM) hold
// memory in their own globals, and SDL unloads them again before the leak check at exit: that
// memory would then be reported as leaked by libraries that no longer have a name, which no
// suppression can match. Kept loaded until the process ends, the drivers' memory is seen as
// still in use, and a real leak in them is reported with their names (see lsan.supp).
extern "C" int dlclose(void*) { return 0; }
