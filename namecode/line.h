// The layout of the listing's lines.
#pragma once

#include <cstddef>
#include <string_view>

constexpr std::string_view header = "         NAME                     SOUNDEX CODE\n";
constexpr std::string_view closing = "                   END OF OUTPUT\n";
constexpr std::size_t indent = 9; // spaces before a name
constexpr std::size_t field = 25; // columns a name is padded to
