# Script mode: gives every text of the English table a name, so that code says which text it shows instead of
# its key. The names are made from the table alone and keep the table's keys:
#   - a row that names its text (KEMU_STR(key, text, name)) gives it that name: a text whose words do not tell it
#     from a namesake is named by its place (the window, the action); the name must be free, neither a C++
#     keyword nor taken by a lower key;
#   - the lower-case words of the text, at most four, "a", "an" and "the" left out where other words remain;
#     a placeholder counts as the words of its name, an apostrophe joins its word ("What's" is "whats"), "%" is
#     "percent" and an arrow or a sort triangle its direction, and a word said twice in a row counts once;
#   - a text without words is named by its sign ("?" question_mark, "-" dash);
#   - a name that begins with a digit takes an "n" before it ("1 bed" is n1_bed);
#   - a made name already given to a lower key, or a C++ keyword, takes "_" and its own key ("Close" again is
#     close_240, "New" is new_1).
# A text that keeps its first words keeps its name; a row appended to the table names no earlier row anew.
#   cmake -DTABLE=<strings_en.inc> -DOUT=<header> -P StringNames.cmake
file(READ "${TABLE}" content)
# What CMake's lists would split on or keep together, and the escapes of the C++ literal, are no part of a word.
string(REPLACE ";" " " content "${content}")
string(REPLACE "[" " " content "${content}")
string(REPLACE "]" " " content "${content}")
string(REPLACE "\\n" " " content "${content}")
string(REPLACE "\\" " " content "${content}")
string(REGEX MATCHALL "\nKEMU_STR\\([0-9]+, \"[^\n]*\"(, [a-z_][a-z0-9_]*)?\\)" rows "\n${content}")

set(keywords alignas alignof and and_eq asm auto bitand bitor bool break case catch char char8_t char16_t char32_t
    class compl concept const consteval constexpr constinit const_cast continue co_await co_return co_yield
    decltype default delete do double dynamic_cast else enum explicit export extern false float for friend goto
    if inline int long mutable namespace new noexcept not not_eq nullptr operator or or_eq private protected
    public register reinterpret_cast requires return short signed sizeof static static_assert static_cast struct
    switch template this thread_local throw true try typedef typeid typename union unsigned using virtual void
    volatile wchar_t while xor xor_eq)
foreach(word IN LISTS keywords)
  set(taken_${word} TRUE)
endforeach()

set(lines "")
foreach(row IN LISTS rows)
  set(given "")
  if(row MATCHES "^\nKEMU_STR\\(([0-9]+), \"(.*)\", ([a-z_][a-z0-9_]*)\\)$")
    set(given "${CMAKE_MATCH_3}")
  else()
    string(REGEX MATCH "^\nKEMU_STR\\(([0-9]+), \"(.*)\"\\)$" row_parts "${row}")
  endif()
  set(key "${CMAKE_MATCH_1}")
  set(text "${CMAKE_MATCH_2}")
  if(NOT given STREQUAL "")
    if(DEFINED taken_${given})
      message(FATAL_ERROR "string ${key}: the name ${given} is taken (a C++ keyword, or a lower key's name)")
    endif()
    set(taken_${given} TRUE)
    string(STRIP "${text}" shown)
    string(APPEND lines "inline constexpr Str ${given}{${key}};  // ${shown}\n")
    continue()
  endif()
  set(plain "${text}")
  foreach(pair "←;left" "→;right" "↑;up" "↓;down" "▲;up" "▼;down" "%;percent")
    list(GET pair 0 sign)
    list(GET pair 1 word)
    string(REPLACE "${sign}" " ${word} " plain "${plain}")
  endforeach()
  string(REPLACE "'" "" plain "${plain}")
  string(REPLACE "’" "" plain "${plain}")
  string(REGEX REPLACE "[{}_]" " " plain "${plain}")
  string(TOLOWER "${plain}" plain)
  string(REGEX MATCHALL "[a-z0-9]+" words "${plain}")
  set(kept ${words})
  list(REMOVE_ITEM kept a an the)
  # Counted, not tested: if() reads a lone word such as "n" or "no" as false.
  list(LENGTH kept count)
  if(count GREATER 0)
    set(words ${kept})
  endif()
  list(LENGTH words count)
  if(count EQUAL 0)
    if(text MATCHES "^[ ]*\\?[ ]*$")
      set(words question mark)
    elseif(text MATCHES "^[ ]*-[ ]*$")
      set(words dash)
    else()
      message(FATAL_ERROR "string ${key}: \"${text}\" has no word to be named by")
    endif()
  endif()
  # A word said twice in a row ("{percent}%") is said once.
  set(once "")
  set(previous "")
  foreach(word IN LISTS words)
    if(NOT word STREQUAL previous)
      list(APPEND once ${word})
    endif()
    set(previous ${word})
  endforeach()
  list(SUBLIST once 0 4 words)
  list(JOIN words "_" name)
  if(name MATCHES "^[0-9]")
    set(name "n${name}")
  endif()
  if(DEFINED taken_${name})
    set(name "${name}_${key}")
  endif()
  set(taken_${name} TRUE)
  string(STRIP "${text}" shown)
  string(APPEND lines "inline constexpr Str ${name}{${key}};  // ${shown}\n")
endforeach()

file(WRITE "${OUT}.tmp"
"#pragma once
// Made at build time from src/ui/strings_en.inc by cmake/StringNames.cmake; edit the table, not this file.
// Each text of the table by name: `str::accept` is key 0, \"Accept\".

#include \"ui/strings.hpp\"

namespace kemu::ui::strings::str {

${lines}
}  // namespace kemu::ui::strings::str
")
file(COPY_FILE "${OUT}.tmp" "${OUT}" ONLY_IF_DIFFERENT)
file(REMOVE "${OUT}.tmp")
