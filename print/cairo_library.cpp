#include "print/cairo_library.h"

#include <dlfcn.h>

namespace ineq::print {

namespace {

struct Loaded {
    CairoLibrary library;
    std::string error;  // empty when every function was found
};

// Looks up name in handle into fn; false, with error set, when it is not there.
template <typename Fn>
bool find(void* handle, const char* soname, const char* name, Fn& fn, std::string& error) {
    fn = reinterpret_cast<Fn>(dlsym(handle, name));
    if (fn == nullptr) error = std::string(soname) + " has no " + name;
    return fn != nullptr;
}

Loaded load() {
    Loaded out;
    void* cairo = dlopen(kCairoSoname, RTLD_NOW | RTLD_LOCAL);
    void* fontconfig = cairo != nullptr ? dlopen(kFontconfigSoname, RTLD_NOW | RTLD_LOCAL) : nullptr;
    if (cairo == nullptr || fontconfig == nullptr) {
        const char* why = dlerror();
        out.error = std::string("cannot load ") + (cairo == nullptr ? kCairoSoname : kFontconfigSoname) +
                    (why != nullptr ? std::string(": ") + why : std::string());
        return out;
    }
    CairoLibrary& l = out.library;
    bool found = true;
#define INEQ_CAIRO_FIND(name) found = found && find(cairo, kCairoSoname, #name, l.name, out.error);
    INEQ_CAIRO_CALLS(INEQ_CAIRO_FIND)
#undef INEQ_CAIRO_FIND
    found = found && find(fontconfig, kFontconfigSoname, "FcFini", l.FcFini, out.error);
    return out;
}

}  // namespace

const CairoLibrary* cairoLibrary(std::string& error) {
    // Loaded once, by whichever thread asks first; the outcome, found or not, is kept.
    static const Loaded loaded = load();
    error = loaded.error;
    return loaded.error.empty() ? &loaded.library : nullptr;
}

}  // namespace ineq::print
