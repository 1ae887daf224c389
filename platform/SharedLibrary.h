// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <dlfcn.h>

namespace hushline {

// A library opened at run time by its soname, found the way the dynamic linker finds the
// program's own, and kept for the rest of the process. POSIX only.
class SharedLibrary {
public:
    // Null when it cannot be opened.
    static void* Open(const char* soname) { return ::dlopen(soname, RTLD_NOW | RTLD_LOCAL); }
    // Takes the function `name` into `function`; false when the library lacks it.
    template <typename Function>
    static bool Resolve(void* library, const char* name, Function& function) {
        function = reinterpret_cast<Function>(::dlsym(library, name));
        return function != nullptr;
    }
};

}  // namespace hushline
