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
    };
    for (const auto &r : reads) {
        request got = read(r.args);
        std::string what = r.args.empty() ? "no argument" : r.args[0];
        EXPECT_EQ(got.what, r.what) << what;
        EXPECT_EQ(got.given, r.given) << what;
        EXPECT_EQ(got.error, r.error) << what;
    }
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
