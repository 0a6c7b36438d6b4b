#include "Messages.h"

#include <cstring>
#include <filesystem>
#include <libintl.h>
#include <system_error>

namespace classify {

namespace {

// The build tree's catalogues sit in locale/ at its top, where the programs are built; a
// test built further down finds them a few folders up. Installed, they are found from the
// program's own folder, as the learned weights are: a package installs under its own prefix
// (cpack's /usr), whatever prefix the build was configured with.
std::filesystem::path catalogueDir()
{
    std::error_code error;
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error)
        return TESSARYN_LOCALE_DIR;
    const std::string catalogue = std::string("zh_CN/LC_MESSAGES/") + TextDomain + ".mo";
    std::filesystem::path dir = program;
    for (int up = 0; up < 4 && dir.has_relative_path(); ++up) {
        dir = dir.parent_path();
        if (std::filesystem::exists(dir / "locale" / catalogue, error))
            return dir / "locale";
    }
    return program.parent_path().parent_path() / TESSARYN_INSTALLED_LOCALE_DIR;
}

} // namespace

void bindMessageCatalogue()
{
    ::bindtextdomain(TextDomain, catalogueDir().c_str());
    ::bind_textdomain_codeset(TextDomain, "UTF-8");
}

const char *tr(const char *english)
{
    return ::dgettext(TextDomain, english);
}

std::string tr(const char *english, std::initializer_list<std::string> arguments)
{
    std::string text = tr(english);
    int number = 1;
    for (const std::string &argument : arguments) {
        const std::string mark = '{' + std::to_string(number++) + '}';
        const std::size_t at = text.find(mark);
        if (at != std::string::npos)
            text.replace(at, mark.size(), argument);
    }
    return text;
}

std::string systemError(int error)
{
    // glibc's own catalogue, in the locale's language; strerror is not thread-safe.
    char buffer[256];
    return ::strerror_r(error, buffer, sizeof buffer);
}

} // namespace classify
