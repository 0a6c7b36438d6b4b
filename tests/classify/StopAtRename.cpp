// Preloaded into the classifier: rename() first raises the signal that STOP_SIGNAL numbers,
// as if the user stopped the run just as an overlay was about to be moved into place, with
// its temporary file written. When the signal is ignored, the rename goes on.

#include <dlfcn.h>

#include <csignal>
#include <cstdlib>

extern "C" int rename(const char *from, const char *to)
{
    if (const char *stop = std::getenv("STOP_SIGNAL"))
        std::raise(std::atoi(stop));
    using Rename = int (*)(const char *, const char *);
    static const auto next = reinterpret_cast<Rename>(::dlsym(RTLD_NEXT, "rename"));
    return next(from, to);
}
