// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#ifdef _WIN32
#include <windows.h>
#else
#include <dlfcn.h>
#endif

namespace hushline {

// A library opened at run time, kept for the rest of the process. POSIX: by its soname,
// found the way the dynamic linker finds the program's own. Windows: a system library by
// its file name, from the system folder only, so that a DLL of the same name in the
// program's folder or the current one is never loaded instead.
class SharedLibrary {
public:
    // Null when it cannot be opened.
    static void* Open(const char* name) {
#ifdef _WIN32
        return reinterpret_cast<void*>(::LoadLibraryExA(name, nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32));
#else
        return ::dlopen(name, RTLD_NOW | RTLD_LOCAL);
#endif
    }
    // Takes the function `name` into `function`; false when the library lacks it.
    template <typename Function>
    static bool Resolve(void* library, const char* name, Function& function) {
#ifdef _WIN32
        function = reinterpret_cast<Function>(
            reinterpret_cast<void*>(::GetProcAddress(static_cast<HMODULE>(library), name)));
#else
        function = reinterpret_cast<Function>(::dlsym(library, name));
#endif
        return function != nullptr;
    }
};

}  // namespace hushline
