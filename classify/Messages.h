#pragma once
// The classifier's words in the user's language, through gettext. Sources are English;
// po/ holds the translations. The picture library uses these too, so a program that links
// it (the recognition window) gets its reasons in Chinese once it binds the catalogue.

#include <initializer_list>
#include <string>

namespace classify {

inline constexpr const char *TextDomain = "tessaryn-classify";

// Points gettext at the catalogue: in the build tree the one built at its top (beside the
// programs, or a few folders above a test), else the installed one. Texts come back in
// UTF-8. A program calls this once, after setlocale().
void bindMessageCatalogue();

// `english` in the language of LC_MESSAGES.
const char *tr(const char *english);

// Marks a text that is translated later, where it is used, so that po/check-po.sh sees it.
constexpr const char *translatable(const char *english)
{
    return english;
}

// The same, with {1}, {2}... replaced by `arguments` after translation.
std::string tr(const char *english, std::initializer_list<std::string> arguments);

// strerror(error) in the language of LC_MESSAGES, in UTF-8 like the rest.
std::string systemError(int error);

} // namespace classify
