// Builds the classifier's help text, its translation catalogue entry and its manual pages
// from the one source per language, help.<language>.txt, so that they never disagree.
//   classify-manual header HELP_EN OUT              HelpText.h, the English --help
//   classify-manual po BASE_PO HELP_EN HELP_XX OUT  BASE_PO with the help's translation
//   classify-manual man HELP NAME_HEADING SOURCE OUT the manual page (roff); NAME_HEADING
//                                                   is NAME or the language's word for it
//
// The help's layout: the first line is "NAME - summary"; a line at the left margin ending
// in a colon, after a blank line, is a heading; under it, a line indented by two is an item
// when lines indented by six below it describe it, or a form of the command, on a line of its
// own, when it starts with NAME; other lines form paragraphs, split by blank lines.

#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

namespace {

std::string readText(const std::string &path)
{
    std::ifstream file(path, std::ios::binary);
    if (!file)
        throw std::runtime_error("cannot read " + path);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

void writeText(const std::string &path, const std::string &text)
{
    std::ofstream file(path, std::ios::binary);
    if (!(file << text) || !file.flush())
        throw std::runtime_error("cannot write " + path);
}

std::vector<std::string> linesOf(const std::string &text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

std::string poString(const std::string &text)
{
    std::string po = "\"\"\n";
    for (const std::string &line : linesOf(text)) {
        po += '"';
        for (const char c : line) {
            if (c == '"' || c == '\\')
                po += '\\';
            po += c;
        }
        po += "\\n\"\n";
    }
    return po;
}

bool isAscii(char c)
{
    return static_cast<unsigned char>(c) < 0x80;
}

// Joins lines into one for roff to fill: a space only between two words of Latin letters,
// since Chinese puts none where a line was broken.
void appendJoined(std::string &text, const std::string &line)
{
    if (!text.empty() && !line.empty() && isAscii(text.back()) && isAscii(line.front()))
        text += ' ';
    text += line;
}

// Escapes for roff. Chinese has no spaces to break lines at: a break point after each
// character outside ASCII lets roff fill those lines too.
// The NAME line goes without break points: whatis reads it as it stands.
std::string roff(const std::string &text, bool breakPoints = true)
{
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\\')
            out += "\\e";
        else if (c == '-')
            out += "\\-";
        else
            out += c;
        const bool continues =
            i + 1 < text.size() && (static_cast<unsigned char>(text[i + 1]) & 0xC0) == 0x80;
        if (breakPoints && !isAscii(c) && !continues)
            out += "\\:";
    }
    if (!out.empty() && (out.front() == '.' || out.front() == '\''))
        out.insert(0, "\\&");
    return out;
}

std::string indentOf(const std::string &line, std::string &rest)
{
    const std::size_t start = line.find_first_not_of(' ');
    rest = start == std::string::npos ? std::string() : line.substr(start);
    return line.substr(0, start == std::string::npos ? line.size() : start);
}

bool isHeading(const std::string &line)
{
    const std::string fullWidthColon = "：";
    return !line.empty() && line.front() != ' ' &&
           (line.back() == ':' ||
            (line.size() > fullWidthColon.size() && line.ends_with(fullWidthColon)));
}

std::string headingName(std::string line)
{
    line.erase(line.back() == ':' ? line.size() - 1 : line.size() - std::string("：").size());
    for (char &c : line)
        if (c >= 'a' && c <= 'z')
            c = char(c - 'a' + 'A');
    return line;
}

std::string manualPage(const std::string &help, const std::string &nameHeading,
                       const std::string &date, const std::string &source)
{
    const std::vector<std::string> lines = linesOf(help);
    const std::size_t dash = lines.at(0).find(" - ");
    if (dash == std::string::npos)
        throw std::runtime_error("the first line is not \"NAME - summary\"");
    const std::string command = lines[0].substr(0, dash);
    const std::string manual = nameHeading == "NAME" ? "User Commands" : "用户命令";
    std::string page =
        ".TH TESSARYN\\-CLASSIFY 1 \"" + date + "\" \"" + source + "\" \"" + manual + "\"\n";
    if (nameHeading != "NAME")
        page += ".ad l\n"; // stretching spaces does not justify Chinese
    page += ".SH " + nameHeading + "\n" + roff(lines[0].substr(0, dash)) + " \\- " +
            roff(lines[0].substr(dash + 3), false) + "\n";

    std::string pending; // the paragraph or description being joined
    std::string pendingMacro;
    const auto flush = [&] {
        if (!pending.empty())
            page += pendingMacro + roff(pending) + "\n";
        pending.clear();
        pendingMacro.clear();
    };
    bool afterHeading = false;
    for (std::size_t i = 1; i < lines.size(); ++i) {
        std::string rest;
        const std::string indent = indentOf(lines[i], rest);
        if (rest.empty()) {
            flush();
            continue;
        }
        if (isHeading(lines[i]) && lines[i - 1].empty()) {
            flush();
            page += ".SH " + headingName(lines[i]) + "\n";
            afterHeading = true;
            continue;
        }
        const bool described = i + 1 < lines.size() && lines[i + 1].starts_with("      ");
        if (indent.size() == 2 && (described || rest.starts_with(command))) {
            flush();
            page += described ? ".TP\n.B " + roff(rest) + "\n" : roff(rest) + "\n.br\n";
        } else if (indent.size() == 6) {
            appendJoined(pending, rest);
        } else {
            if (pending.empty() && !afterHeading)
                pendingMacro = ".PP\n";
            appendJoined(pending, rest);
        }
        afterHeading = false;
    }
    flush();
    return page;
}

} // namespace

int main(int argc, char **argv)
{
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    try {
        if (arguments.size() == 3 && arguments[0] == "header") {
            const std::string help = readText(arguments[1]);
            if (help.find(")help\"") != std::string::npos)
                throw std::runtime_error("the help holds the raw string's end");
            writeText(arguments[2], "#pragma once\n// Made from the English help by "
                                    "classify-manual.\n\nnamespace classify {\n\n"
                                    "inline constexpr const char *HelpText = R\"help(" +
                                        help + ")help\";\n\n} // namespace classify\n");
        } else if (arguments.size() == 5 && arguments[0] == "po") {
            writeText(arguments[4], readText(arguments[1]) + "\nmsgid " +
                                        poString(readText(arguments[2])) + "msgstr " +
                                        poString(readText(arguments[3])));
        } else if (arguments.size() == 6 && arguments[0] == "man") {
            writeText(arguments[5],
                      manualPage(readText(arguments[1]), arguments[2], arguments[3], arguments[4]));
        } else {
            std::cerr << "usage: classify-manual header|po|man ARGUMENTS...\n";
            return 2;
        }
    } catch (const std::exception &e) {
        std::cerr << "classify-manual: " << e.what() << '\n';
        return 1;
    }
    return 0;
}
