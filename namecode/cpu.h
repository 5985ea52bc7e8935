// Whether this processor has the instruction set extensions that a path is
// compiled for, asked by the names a target attribute takes: each path's file
// writes its list once, for its target attribute and for its table's check.
// x86 alone: every other processor that a path is built for runs it.
#pragma once

#if defined(__x86_64__) || defined(_M_X64)

#include <algorithm>
#include <cstddef>
#include <iterator>
#include <string_view>

// Each extension that a path may be compiled for, and whether this processor
// has it.
struct extension {
    std::string_view name;
    bool (*present)();
};

inline constexpr extension x86_extensions[] = {
    {"avx2", []() -> bool { return __builtin_cpu_supports("avx2"); }},
    {"bmi", []() -> bool { return __builtin_cpu_supports("bmi"); }},
    {"bmi2", []() -> bool { return __builtin_cpu_supports("bmi2"); }},
    {"popcnt", []() -> bool { return __builtin_cpu_supports("popcnt"); }},
    {"avx512f", []() -> bool { return __builtin_cpu_supports("avx512f"); }},
    {"avx512bw", []() -> bool { return __builtin_cpu_supports("avx512bw"); }},
    {"avx512vl", []() -> bool { return __builtin_cpu_supports("avx512vl"); }},
    {"avx512vbmi", []() -> bool { return __builtin_cpu_supports("avx512vbmi"); }},
    {"avx512vbmi2", []() -> bool { return __builtin_cpu_supports("avx512vbmi2"); }},
    {"avx512bitalg", []() -> bool { return __builtin_cpu_supports("avx512bitalg"); }},
    {"avx512vpopcntdq", []() -> bool { return __builtin_cpu_supports("avx512vpopcntdq"); }},
};

// Called only for a name that x86_extensions lacks, which then fails the
// build: no path can ask for an extension that is not checked.
void unknown_extension();

// Where x86_extensions has the extension of that name: its index, or its
// size where it has none. An index, not a pointer: GCC's undefined behaviour
// sanitizer makes a pointer's test no constant expression.
constexpr std::size_t extension_index(std::string_view name)
{
    const auto *e = std::find_if(std::begin(x86_extensions), std::end(x86_extensions),
                                 [&](const extension &x) { return x.name == name; });
    return static_cast<std::size_t>(e - std::begin(x86_extensions));
}

// Whether f is true of the index of each extension named in list,
// comma-separated.
template <class F> constexpr bool all_extensions(std::string_view list, F f)
{
    while (!list.empty()) {
        const auto comma = list.find(',');
        if (!f(extension_index(list.substr(0, comma))))
            return false;
        list = comma == std::string_view::npos ? std::string_view{} : list.substr(comma + 1);
    }
    return true;
}

// A list of extensions, comma-separated, as a target attribute takes it,
// every name checked when the program is built.
struct extension_list {
    // Implicit, so that a list is written as its string.
    // cppcheck-suppress noExplicitConstructor
    consteval extension_list(const char *list) : names(list) // NOLINT(*-explicit-*)
    {
        if (!all_extensions(names, [](std::size_t i) { return i < std::size(x86_extensions); }))
            unknown_extension();
    }
    std::string_view names;
};

// Whether this processor has every extension in list. It is asked itself
// (__builtin_cpu_init): this may run before the runtime's own start-up has.
inline bool has_extensions(const extension_list &list)
{
    __builtin_cpu_init();
    return all_extensions(list.names, [](std::size_t i) { return x86_extensions[i].present(); });
}

#endif
