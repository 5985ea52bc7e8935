// Memory stand-ins for standard input and output, so that a filter's own
// reading and writing code runs on bytes held in memory.
#pragma once

#include <algorithm>
#include <cstddef>
#include <iterator>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// Hands input over in reads of at most chunk() bytes each; taken counts the
// bytes handed over so far.
template <class Chunk> auto memory_source(std::string_view input, Chunk chunk, std::size_t &taken)
{
    return [input, chunk, &taken](char *p, std::size_t n) mutable {
        n = std::min({n, static_cast<std::size_t>(chunk()), input.size() - taken});
        std::copy_n(input.data() + taken, n, p);
        taken += n;
        return static_cast<long>(n);
    };
}

// Hands input over in reads of at most chunk bytes, and counts in late every
// read made after one has returned 0: at a terminal the end of input comes
// once, and a read after it would wait for more.
inline auto ending_once(std::string_view input, std::size_t chunk, int &late)
{
    return [input, chunk, &late, ended = false](char *p, std::size_t n) mutable {
        if (ended) {
            late++;
            return 0L;
        }
        n = input.copy(p, std::min(n, chunk));
        input.remove_prefix(n);
        ended = n == 0;
        return static_cast<long>(n);
    };
}

// Reads of random sizes from rng, for the fuzzers: one byte often, a vector's
// width give or take one now and then, and otherwise up to cap bytes.
template <class Rng> auto fuzz_reads(Rng &rng, std::size_t cap)
{
    return [&rng, cap] {
        constexpr std::size_t widths[] = {31, 32, 33, 63, 64, 65, 127, 128, 129};
        switch (rng() % 8) {
        case 0:
        case 1:
            return std::size_t{1};
        case 2:
            return widths[rng() % std::size(widths)]; // a cut at a vector's edge
        default:
            return 1 + static_cast<std::size_t>(rng()) % cap;
        }
    };
}

// Reads of one size.
inline auto reads_of(std::size_t size)
{
    return [size] { return size; };
}

// Collects all that is written in out.
inline auto memory_sink(std::string &out)
{
    return [&out](const char *p, std::size_t n) {
        out.append(p, n);
        return static_cast<long>(n);
    };
}

// Runs a filter (source, sink and readiness in, as both programs' filters
// take them) on the given reads, the input idle before each of them or never;
// what had been written when each read was made.
template <class Filter>
std::vector<std::string> written_at_each_read(Filter filter, const std::vector<std::string> &reads,
                                              bool idle)
{
    std::vector<std::string> seen;
    std::string out;
    filter(
        [&](char *p, std::size_t) {
            seen.push_back(out);
            std::string_view r;
            if (seen.size() <= reads.size())
                r = reads[seen.size() - 1];
            std::copy(r.begin(), r.end(), p);
            return static_cast<long>(r.size());
        },
        memory_sink(out), [&] { return !idle; });
    return seen;
}

// Runs a filter on input in reads of at most chunk bytes, the input idle
// before each of them; for each read, what had been written when it was made,
// and the input handed over before it up to its last whitespace byte: the
// part whose tokens have all ended.
template <class Filter>
std::vector<std::pair<std::string, std::string>> idle_reads(Filter filter, std::string_view input,
                                                            std::size_t chunk)
{
    std::vector<std::pair<std::string, std::string>> seen;
    std::string out;
    std::size_t taken = 0;
    auto from = memory_source(input, reads_of(chunk), taken);
    filter(
        [&](char *p, std::size_t n) {
            std::string_view given = input.substr(0, taken);
            std::size_t last = given.find_last_of(" \t\n\v\f\r");
            seen.emplace_back(out, given.substr(0, last == given.npos ? 0 : last + 1));
            return from(p, n);
        },
        memory_sink(out), [] { return false; });
    return seen;
}

// Hands input over in reads that end at each of the cuts, offsets into it in
// increasing order, and at the reader's own limit; taken counts the bytes
// handed over so far.
inline auto cut_at(std::string_view input, std::vector<std::size_t> cuts, std::size_t &taken)
{
    return [input, cuts = std::move(cuts), &taken, next = std::size_t{0}](char *p,
                                                                          std::size_t n) mutable {
        while (next < cuts.size() && cuts[next] <= taken)
            next++;
        std::size_t stop = next < cuts.size() ? cuts[next] : input.size();
        n = input.substr(taken, std::min(n, stop - taken)).copy(p, n);
        taken += n;
        return static_cast<long>(n);
    };
}

// Calls check with each set of cuts of an input of size bytes: none, each
// of the positions near on its own, and each pair of them (those outside the
// input left out); every_cut also with each byte position on its own. A
// check that fails stops the sweep, so that one fault is reported once.
template <class Check>
bool cuts_near(std::size_t size, const std::vector<std::size_t> &near, Check check)
{
    std::vector<std::size_t> inside;
    std::copy_if(near.begin(), near.end(), std::back_inserter(inside),
                 [&](std::size_t at) { return at > 0 && at < size; });
    std::sort(inside.begin(), inside.end());
    inside.erase(std::unique(inside.begin(), inside.end()), inside.end());
    if (!check(std::vector<std::size_t>{}))
        return false;
    for (std::size_t i = 0; i < inside.size(); i++) {
        if (!check(std::vector<std::size_t>{inside[i]}))
            return false;
        for (std::size_t j = i + 1; j < inside.size(); j++)
            if (!check(std::vector<std::size_t>{inside[i], inside[j]}))
                return false;
    }
    return true;
}

template <class Check>
void every_cut(std::size_t size, const std::vector<std::size_t> &near, Check check)
{
    if (!cuts_near(size, near, check))
        return;
    for (std::size_t i = 1; i < size; i++)
        if (!check(std::vector<std::size_t>{i}))
            return;
}

// The positions within two bytes of the vector widths, from each of the
// offsets given: where a cut moves a name or an operand across a vector's edge.
inline std::vector<std::size_t> near_widths(std::initializer_list<std::size_t> from)
{
    std::vector<std::size_t> at;
    for (std::size_t base : from)
        for (std::size_t width : {std::size_t{32}, std::size_t{64}, std::size_t{128}})
            for (std::size_t d = 0; d <= 4; d++)
                if (base + width + d >= 2)
                    at.push_back(base + width + d - 2);
    return at;
}
