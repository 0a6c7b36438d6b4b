// Preloaded into the classifier: the step of writing an overlay that STOP_AT names first
// raises the signal that STOP_SIGNAL numbers, as if the user stopped the run just then:
// "create", just after the temporary file is made, or "rename", with it written and about
// to be moved into place. When the signal is ignored, the step goes on.

#include <dlfcn.h>

#include <csignal>
#include <cstdlib>
#include <cstring>

namespace {

template <typename Function> Function next(const char *name)
{
    return reinterpret_cast<Function>(::dlsym(RTLD_NEXT, name));
}

void stopAt(const char *step)
{
    const char *at = std::getenv("STOP_AT");
    const char *stop = std::getenv("STOP_SIGNAL");
    if (at && stop && std::strcmp(at, step) == 0)
        std::raise(std::atoi(stop));
}

} // namespace

extern "C" int mkostemp(char *name, int flags)
{
    using Create = int (*)(char *, int);
    static const auto create = next<Create>("mkostemp");
    const int fd = create(name, flags);
    stopAt("create");
    return fd;
}

extern "C" int rename(const char *from, const char *to)
{
    stopAt("rename");
    using Rename = int (*)(const char *, const char *);
    static const auto move = next<Rename>("rename");
    return move(from, to);
}
