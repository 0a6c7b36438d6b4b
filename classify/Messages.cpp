#include "Messages.h"

#include <cstring>
#include <filesystem>
#include <iconv.h>
#include <langinfo.h>
#include <libintl.h>
#include <string_view>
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

// `text` from the locale's character set (GB18030, say) to UTF-8, as the catalogue's words
// are; unchanged when it cannot be converted.
std::string inUtf8(const char *text)
{
    const iconv_t converter = ::iconv_open("UTF-8", ::nl_langinfo(CODESET));
    if (converter == iconv_t(-1))
        return text;
    std::size_t inLeft = std::strlen(text);
    std::string converted(4 * inLeft, '\0');
    char *in = const_cast<char *>(text);
    char *out = converted.data();
    std::size_t outLeft = converted.size();
    const bool done = ::iconv(converter, &in, &inLeft, &out, &outLeft) != std::size_t(-1);
    ::iconv_close(converter);
    if (!done)
        return text;
    converted.resize(converted.size() - outLeft);
    return converted;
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
    // One pass over the translation, so that an argument holding "{2}" (a file name can) is
    // never taken for a mark.
    const std::string_view translated = tr(english);
    std::string text;
    std::size_t from = 0;
    for (std::size_t at = translated.find('{'); at != std::string_view::npos;
         at = translated.find('{', at + 1)) {
        const std::size_t close = translated.find('}', at);
        if (close != at + 2 || translated[at + 1] < '1' ||
            std::size_t(translated[at + 1] - '0') > arguments.size())
            continue;
        text.append(translated.substr(from, at - from));
        text += arguments.begin()[translated[at + 1] - '1'];
        from = close + 1;
    }
    text.append(translated.substr(from));
    return text;
}

std::string systemError(int error)
{
    // glibc's own catalogue, in the locale's language and character set; strerror is not
    // thread-safe.
    char buffer[256];
    return inUtf8(::strerror_r(error, buffer, sizeof buffer));
}

} // namespace classify
