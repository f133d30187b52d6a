#pragma once
// Libraries loaded when first needed rather than when the program starts: opening one, and binding its
// functions to typed pointers. A library opened here stays loaded for the rest of the process.

#include <dlfcn.h>

#include <string>

namespace kemu::base {

// The library by its versioned name (e.g. "libcurl.so.4"), or null with the loader's reason in `why`.
inline void* open_shared_library(const char* soname, std::string& why) {
    void* library = ::dlopen(soname, RTLD_NOW | RTLD_LOCAL);
    if (library == nullptr) {
        const char* reason = ::dlerror();
        why = reason != nullptr ? reason : "unknown";
    }
    return library;
}

// Points `function` at the library's symbol `name`; false when the library has none.
template <class F>
bool bind_symbol(void* library, const char* name, F& function) {
    function = reinterpret_cast<F>(::dlsym(library, name));
    return function != nullptr;
}

}  // namespace kemu::base
