#include "args.h"

#include "streams.h"

#include <getopt.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

namespace {

// The options every program has, after its own; and "--", listed by --help.
constexpr flag help{"help", 'h', 0, "show this text and exit"};
constexpr flag version{"version", 0, 0, "show the version and exit"};
constexpr flag dashes{"", 0, 0, "end the options; no operand may follow"};

constexpr const char *copyright = "Copyright (c) 2026 the namecode-revsum authors\n"
                                  "License MIT: <https://opensource.org/licenses/MIT>.\n"
                                  "This is free software: you are free to change and "
                                  "redistribute it.\n"
                                  "There is NO WARRANTY, to the extent permitted by law.\n";

// getopt_long's value for the long option at index i is first + i, above
// every byte: a value is either a short option or a long one.
constexpr int first = 256;

std::vector<flag> options_of(const command &c)
{
    std::vector<flag> all(c.own.begin(), c.own.end());
    all.push_back(help);
    all.push_back(version);
    return all;
}

// The index of the option that getopt_long's value names: one of those it
// was given.
std::size_t index_of(const std::vector<flag> &all, int value)
{
    if (value >= first)
        return static_cast<std::size_t>(value - first);
    std::size_t i = 0;
    while (all[i].letter != value)
        i++;
    return i;
}

std::string upper(std::string s)
{
    std::transform(s.begin(), s.end(), s.begin(), [](char ch) {
        return ch >= 'a' && ch <= 'z' ? static_cast<char>(ch - 'a' + 'A') : ch;
    });
    return s;
}

// What is wrong with the option that getopt_long refused, arg when it is a
// long one, as GNU tools word it.
std::string refusal(const std::vector<flag> &all, const char *arg)
{
    if (optopt >= first)
        return std::string("option '--") + all[index_of(all, optopt)].name +
               "' doesn't allow an argument";
    if (optopt != 0)
        return std::string("invalid option -- '") + static_cast<char>(optopt) + "'";
    // An unknown long option, or a start of several.
    std::string_view start = arg + 2;
    start = start.substr(0, start.find('='));
    std::string names;
    int starts = 0;
    for (const flag &f : all) {
        if (std::string_view(f.name).starts_with(start)) {
            names.append(" '--").append(f.name).append("'");
            starts++;
        }
    }
    if (starts > 1)
        return std::string("option '") + arg + "' is ambiguous; possibilities:" + names;
    return std::string("unrecognized option '") + arg + "'";
}

// An option's line of --help, as GNU tools lay it out: its names, the long
// ones lined up ("  -i, --ignore-case", "      --body"), then what it does
// from column 21 (counted from 0), on lines of their own where the names
// reach that far.
void list(std::string &text, const flag &f)
{
    constexpr std::size_t column = 21;
    std::string names = "  ";
    if (f.letter != 0)
        names.append({'-', f.letter, ',', ' '});
    else
        names.append(4, ' ');
    names.append("--").append(f.name);
    text += names;
    if (names.size() + 2 <= column)
        text.append(column - names.size(), ' ');
    else
        text.append("\n").append(column, ' ');
    for (const char *p = f.help; *p != '\0'; p++) {
        text += *p;
        if (*p == '\n')
            text.append(column, ' ');
    }
    text += '\n';
}

std::string help_text(const command &c)
{
    std::string text = std::string("Usage: ") + c.name + " [OPTION]... < " + upper(c.reads) + "\n";
    text.append(c.about).append("\n");
    for (const flag &f : options_of(c))
        list(text, f);
    list(text, dashes);
    return text;
}

// A group of short options with a '-' after its first letter ("-t-i") is
// read up to that '-', which is then an invalid option, as glibc's
// getopt_long reads it; MinGW-w64's would read the rest as a long option.
// Of the arguments, the ones getopt_long is given: up to the first such
// group, cut at its '-' into group, else all; and whether one was cut.
bool up_to_group(std::vector<char *> &args, std::string &group)
{
    for (std::size_t i = 1; i < args.size() && std::string_view(args[i]) != "--"; i++) {
        std::string_view arg = args[i];
        std::size_t dash = arg.size() > 2 && arg[1] != '-' ? arg.find('-', 2) : arg.npos;
        if (arg[0] == '-' && dash != arg.npos) {
            group = arg.substr(0, dash);
            args[i] = group.data();
            args.resize(i + 1);
            return true;
        }
    }
    return false;
}

} // namespace

request read_args(const command &c, int argc, char **argv)
{
    std::vector<char *> args(argv, argv + argc);
    std::string group;
    const bool cut = up_to_group(args, group);
    const int count = static_cast<int>(args.size());
    args.push_back(nullptr);
    char **const given_args = args.data();
    const std::vector<flag> all = options_of(c);
    std::vector<option> longs;
    // A leading '-' hands operands back in order, as 1: where they stand
    // then depends on no environment variable (POSIXLY_CORRECT).
    std::string shorts = "-";
    for (std::size_t i = 0; i < all.size(); i++) {
        longs.push_back({all[i].name, no_argument, nullptr, first + static_cast<int>(i)});
        if (all[i].letter != 0)
            shorts += all[i].letter;
    }
    longs.push_back({});
    opterr = 0; // the messages are the program's, alike on every system
    optind = 0; // glibc and MinGW-w64 start again, forgetting a cut-short read
    unsigned given = 0;
    const char *extra = nullptr; // the first operand
    int got = 0;
    while ((got = getopt_long(count, given_args, shorts.c_str(), longs.data(), nullptr)) != -1) {
        if (got == 1) {
            extra = extra != nullptr ? extra : optarg;
            continue;
        }
        if (got == '?')
            return {request::asks::wrong, 0, refusal(all, given_args[optind - 1])};
        std::size_t i = index_of(all, got);
        if (i == c.own.size())
            return {request::asks::help, 0, {}};
        if (i == c.own.size() + 1)
            return {request::asks::version, 0, {}};
        given |= all[i].bit;
    }
    if (cut)
        return {request::asks::wrong, 0, "invalid option -- '-'"};
    if (extra == nullptr && optind < count) // after "--"
        extra = given_args[optind];
    if (extra != nullptr)
        return {request::asks::wrong, 0,
                std::string("extra operand '") + extra + "'\n" + c.name + ": " + c.reads +
                    " are read from standard input, as in: " + c.name + " < " + c.reads + ".txt"};
    if (const char *why = c.clash != nullptr ? c.clash(given) : nullptr)
        return {request::asks::wrong, 0, why};
    return {request::asks::run, given, {}};
}

int answer(const command &c, const request &r)
{
    if (r.what != request::asks::wrong) {
        const std::string shown = r.what == request::asks::help
                                      ? help_text(c)
                                      : std::string(c.version) + "\n" + copyright;
        // A view made by hand, where cppcheck 2.10 takes the one the string
        // converts to for a pointer left dangling.
        return say(c, {shown.data(), shown.size()});
    }
    const std::string told = std::string(c.name) + ": " + r.error + "\nTry '" + c.name +
                             " --help' for more information.\n";
    static_cast<void>(std::fwrite(told.data(), 1, told.size(), stderr));
    return 2;
}

// Nothing is left to tell if even a message cannot be written.
void fail(const command &c, const char *what, int err)
{
    static_cast<void>(std::fprintf(stderr, "%s: %s: %s\n", c.name, what, std::strerror(err)));
}

int say(const command &c, std::string_view text)
{
    while (!text.empty()) {
        long n = write_output(text.data(), text.size());
        if (n <= 0) {
            fail(c, "write error", n < 0 ? static_cast<int>(-n) : EIO);
            return 1;
        }
        text.remove_prefix(static_cast<std::size_t>(n));
    }
    return 0;
}
