// Loaded first into every test under the sanitizers (LD_PRELOAD): a library once loaded stays
// loaded until the process ends. LeakSanitizer names the library behind each allocation it reports
// only while that library is mapped; Mesa unloads its driver when a program closes its X connection
// (SDL_Quit), and what the driver keeps for the life of the process would then be reported under
// "<unknown module>", out of reach of the suppressions for system libraries.
extern "C" int dlclose(void*) { return 0; }
