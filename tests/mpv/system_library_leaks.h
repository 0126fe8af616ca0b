// Leak reports the sanitizer build should not make about libraries of the
// system that libmpv pulls in: the SDL audio probe and the D-Bus client keep
// small allocations for the life of the process. Any number of files of one
// test program may include it: the definition is inline, and kept although
// nothing in the program calls it (the sanitizer's run time looks it up).
#pragma once

extern "C" [[gnu::used]] inline const char* __lsan_default_suppressions() {
    return "leak:libSDL2-2.0.so\n"
           "leak:libdbus-1.so\n";
}
