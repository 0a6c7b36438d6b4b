#include "Messages.h"

#include <cstring>
#include <filesystem>
#include <libintl.h>
#include <system_error>

namespace classify {

namespace {

std::filesystem::path builtCatalogueDir()
{
    std::error_code error;
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error)
        return {};
    return program.parent_path() / "locale";
}

} // namespace

void bindMessageCatalogue()
{
    // Every catalogue is built for zh_CN; its presence says the build tree has them all.
    const std::filesystem::path built = builtCatalogueDir();
    std::error_code error;
    if (!built.empty() &&
        std::filesystem::exists(built / "zh_CN/LC_MESSAGES" / (std::string(TextDomain) + ".mo"),
                                error))
        ::bindtextdomain(TextDomain, built.c_str());
    else
        ::bindtextdomain(TextDomain, TESSARYN_LOCALE_DIR);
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
