#pragma once
// Words that, said anywhere in the small world, bring a server window the client must show: "notice" the
// server's information text, "chronicle" a read-only text longer than its window. For the client's tests of
// those windows.

#include <string_view>
#include <vector>

#include "testserver/script.hpp"

namespace kemu::testserver {

inline constexpr const char* notice_text = "The world will be saved in five minutes. Please find a safe place.";
// The chronicle's lines: "Chronicle line 1" to "Chronicle line 40", one a line.
inline constexpr int chronicle_lines = 40;

// The messages the words answer with; none for other words. `said` is lower-cased.
std::vector<Bytes> announcement_for(std::string_view said);

}  // namespace kemu::testserver
