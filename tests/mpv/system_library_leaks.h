// Leak reports the sanitizer build should not make about libraries of the
// system that libmpv pulls in: the SDL audio probe and the D-Bus client keep
// small allocations for the life of the process. Include from exactly one
// file of a test program.
#pragma once

extern "C" const char* __lsan_default_suppressions() {
    return "leak:libSDL2-2.0.so\n"
           "leak:libdbus-1.so\n";
}
