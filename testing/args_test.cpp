// Each program's reading of its command line, built with its own args.cpp:
// read again and again in one process, as getopt_long keeps its place
// between calls.
#include "args.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

constexpr flag flags[] = {{"body", 'b', 1, ""}, {"header", 0, 2, ""}, {"ignore-case", 'i', 4, ""}};
constexpr command test{"test", "names", "", "test 1", flags, nullptr};

request read(std::vector<std::string> args)
{
    std::string name = "test";
    std::vector<char *> argv(args.size() + 2, nullptr);
    argv[0] = name.data();
    std::transform(args.begin(), args.end(), argv.begin() + 1,
                   // cppcheck-suppress constParameterReference ; argv is char *, not const
                   [](std::string &arg) { return arg.data(); });
    return read_args(test, static_cast<int>(argv.size() - 1), argv.data());
}

// Each read starts afresh, after one that stopped within a group of short
// options or before its last argument.
TEST(Args, EachReadStartsAfresh)
{
    using asks = request::asks;
    const struct {
        std::vector<std::string> args;
        asks what;
        unsigned given;
        std::string error;
    } reads[] = {
        {{"-xi", "--body"}, asks::wrong, 0, "invalid option -- 'x'"},
        {{"-i"}, asks::run, 4, ""},
        {{"-ih", "--bogus"}, asks::help, 0, ""},
        {{"-b"}, asks::run, 1, ""},
        {{"x", "--head", "-bi"},
         asks::wrong,
         0,
         "extra operand 'x'\ntest: names are read from standard input, as in: test < names.txt"},
        {{}, asks::run, 0, ""},
        {{"--head", "--vers", "-x"}, asks::version, 0, ""},
        {{"--header", "--", "-b"},
         asks::wrong,
         0,
         "extra operand '-b'\ntest: names are read from standard input, as in: test < names.txt"},
        {{"--i", "--b"}, asks::run, 5, ""},
        // A long option's start is what comes before its '='.
        {{"--he=1"},
         asks::wrong,
         0,
         "option '--he=1' is ambiguous; possibilities: '--header' '--help'"},
        {{"--=1"},
         asks::wrong,
         0,
         "option '--=1' is ambiguous; possibilities: '--body' '--header' '--ignore-case' "
         "'--help' '--version'"},
        {{"--ig=1"}, asks::wrong, 0, "option '--ignore-case' doesn't allow an argument"},
        // A '-' within a group is refused where it comes, after the letters
        // before it, before any operand or clash is told, and ends the read.
        {{"-i-b"}, asks::wrong, 0, "invalid option -- '-'"},
        {{"x", "-bi-", "--bogus"}, asks::wrong, 0, "invalid option -- '-'"},
        {{"-h-x"}, asks::help, 0, ""},
        {{"-x-h"}, asks::wrong, 0, "invalid option -- 'x'"},
        // An operand is no group, whatever dashes it holds.
        {{"my-names.txt"},
         asks::wrong,
         0,
         "extra operand 'my-names.txt'\ntest: names are read from standard input, as in: test < "
         "names.txt"},
        {{"-b", "--", "-i-b"},
         asks::wrong,
         0,
         "extra operand '-i-b'\ntest: names are read from standard input, as in: test < names.txt"},
        {{"-b"}, asks::run, 1, ""},
    };
    for (const auto &r : reads) {
        request got = read(r.args);
        std::string what = r.args.empty() ? "no argument" : r.args[0];
        EXPECT_EQ(got.what, r.what) << what;
        EXPECT_EQ(got.given, r.given) << what;
        EXPECT_EQ(got.error, r.error) << what;
    }
}

// The arguments are read, not changed: a group cut at its '-' stays whole.
TEST(Args, ArgumentsAreLeftAsTheyAre)
{
    std::string name = "test", operand = "x", group = "-i-b", body = "-b";
    std::vector<char *> argv = {name.data(), operand.data(), group.data(), body.data(), nullptr};
    const std::vector<char *> before = argv;
    EXPECT_EQ(read_args(test, 4, argv.data()).error, "invalid option -- '-'");
    EXPECT_EQ(argv, before);
    EXPECT_EQ(group, "-i-b");
}

// Sets POSIXLY_CORRECT, or removes it.
int posixly_correct(bool on)
{
#ifdef _WIN32
    return _putenv_s("POSIXLY_CORRECT", on ? "1" : ""); // "" removes it
#else
    return on ? setenv("POSIXLY_CORRECT", "1", 1) : unsetenv("POSIXLY_CORRECT");
#endif
}

// Where an option stands among operands is read alike whatever the
// environment: POSIXLY_CORRECT, which stops getopt at the first operand by
// default, changes nothing.
TEST(Args, OperandsAndOptionsInAnyOrderWhateverTheEnvironment)
{
    for (bool posix : {false, true}) {
        ASSERT_EQ(posixly_correct(posix), 0);
        EXPECT_EQ(read({"x", "--help"}).what, request::asks::help) << posix;
        EXPECT_EQ(read({"x", "-i", "y"}).error,
                  "extra operand 'x'\ntest: names are read from standard input, as in: test < "
                  "names.txt")
            << posix;
    }
    ASSERT_EQ(posixly_correct(false), 0);
}

} // namespace
