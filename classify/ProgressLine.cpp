#include "ProgressLine.h"

#include "PrintableName.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <unistd.h>

namespace classify {

namespace {

// A terminal that cannot clear a line (Emacs's shell, TERM=dumb) would print the escapes
// as text, so it gets no progress line.
bool canRewriteLine()
{
    const char *terminal = std::getenv("TERM");
    return ::isatty(STDERR_FILENO) == 1 && terminal && *terminal &&
           std::strcmp(terminal, "dumb") != 0;
}

} // namespace

ProgressLine::ProgressLine(std::size_t pictures)
    : m_pictures(pictures)
    , m_enabled(pictures >= MinPictures && canRewriteLine())
{
}

void ProgressLine::show(std::size_t index, const std::string &file)
{
    if (!m_enabled)
        return;
    // Long names are cut from the left: the end of a path says which picture it is.
    std::string name = printableName(file);
    if (name.size() > 50) {
        std::size_t cut = name.size() - 49;
        while (cut < name.size() && (static_cast<unsigned char>(name[cut]) & 0xC0) == 0x80)
            ++cut; // not inside a character
        name = "…" + name.substr(cut);
    }
    const std::string line =
        std::to_string(index + 1) + '/' + std::to_string(m_pictures) + ' ' + name;
    std::fprintf(stderr, "\r\033[K%s", line.c_str());
    std::fflush(stderr);
    m_shown = true;
}

void ProgressLine::clear()
{
    if (!m_shown)
        return;
    std::fputs("\r\033[K", stderr);
    std::fflush(stderr);
    m_shown = false;
}

} // namespace classify
