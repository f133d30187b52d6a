# Script mode: holds who may include whom under src/, so that an include that points the wrong way fails the
# build instead of waiting for a review.
#   - The libraries stand in layers, base < dat < protocol < game < platform < graphics < ui < client, and each
#     includes only what it is built on: base nothing of ours; dat, protocol and platform base; game dat and
#     protocol; graphics dat (sprite pixels) and platform (the window); ui graphics and platform; input platform;
#     client any of them. base is below everything, so every library may include it.
#   - The network thread's code (src/client/net) includes protocol and game (and base), of dat only the type
#     table it hands to game's decoders (dat/things.hpp), of platform only the Waker interface
#     (platform/waker.hpp), and nothing else of the client.
#   - Inside src/client nothing below the application (client/app) includes it; main.cpp, the entry point above
#     everything, may.
#   - No circle between the folders of src/client: no folder includes one that leads back to it. A folder is a
#     file's own directory (client/chat and client/chat/tabs are two). The features inside client/app may ask
#     each other, as the host allows, so folders there are left out.
# Each include that breaks a rule is printed as "<file>:<line>: "<include>" breaks <rule>", the file relative to
# SOURCE_DIR; then the script fails. Only quoted includes whose first folder is one of ours count.
#   cmake -DSOURCE_DIR=<directory holding src> [-DSTAMP=<file touched when every include keeps the rules>]
#         -P IncludeRules.cmake
cmake_minimum_required(VERSION 3.25)

set(libraries base dat protocol game platform graphics ui input client)
set(built_on_base "")
set(built_on_dat base)
set(built_on_protocol base)
set(built_on_platform base)
set(built_on_game base dat protocol)
set(built_on_graphics base dat platform)
set(built_on_ui base graphics platform)
set(built_on_input base platform)
set(built_on_client ${libraries})
set(net_libraries base protocol game)
set(net_headers dat/things.hpp platform/waker.hpp)

# The rule each kind of break names.
function(layer_rule library out)
  set(allowed ${built_on_${library}})
  list(LENGTH allowed count)
  if(count EQUAL 0)
    set(${out} "the layers (${library} includes nothing of ours)" PARENT_SCOPE)
    return()
  endif()
  list(POP_BACK allowed last)
  if(allowed)
    list(JOIN allowed ", " first)
    set(${out} "the layers (${library} includes ${first} and ${last})" PARENT_SCOPE)
  else()
    set(${out} "the layers (${library} includes ${last})" PARENT_SCOPE)
  endif()
endfunction()
set(net_rule "the network thread's layers (client/net includes base, protocol and game, of dat only dat/things.hpp, of platform only platform/waker.hpp)")
set(app_rule "the application's place (nothing below client/app includes it)")

# The line number of the `nth` (0 first) line of `file` that reads `text`.
function(line_of file text nth out)
  file(READ "${SOURCE_DIR}/${file}" rest)
  set(rest "\n${rest}")
  set(line 0)
  foreach(i RANGE ${nth})
    string(FIND "${rest}" "\n${text}" at)
    string(SUBSTRING "${rest}" 0 ${at} before)
    string(REGEX MATCHALL "\n" breaks "${before}")
    list(LENGTH breaks count)
    math(EXPR line "${line} + ${count} + 1")
    math(EXPR at "${at} + 1")
    string(SUBSTRING "${rest}" ${at} -1 rest)
  endforeach()
  set(${out} ${line} PARENT_SCOPE)
endfunction()

# A folder of the client that the circle rule looks at: none inside client/app.
function(circle_folder folder out)
  if(folder MATCHES "^client(/|$)" AND NOT folder MATCHES "^client/app(/|$)")
    set(${out} TRUE PARENT_SCOPE)
  else()
    set(${out} FALSE PARENT_SCOPE)
  endif()
endfunction()

file(GLOB_RECURSE files RELATIVE "${SOURCE_DIR}" "${SOURCE_DIR}/src/*.cpp" "${SOURCE_DIR}/src/*.hpp"
     "${SOURCE_DIR}/src/*.h" "${SOURCE_DIR}/src/*.inl" "${SOURCE_DIR}/src/*.inc")
list(SORT files)

set(reports "")
set(folders "")
set(edge_count 0)
foreach(file IN LISTS files)
  file(STRINGS "${SOURCE_DIR}/${file}" lines REGEX "^[ \t]*#[ \t]*include[ \t]*\"[^\"]+\"")
  if(NOT lines)
    continue()
  endif()
  string(REGEX REPLACE "^src/" "" own "${file}")
  string(REGEX MATCH "^[^/]+" library "${own}")
  cmake_path(GET own PARENT_PATH folder)
  set(seen "")
  foreach(line IN LISTS lines)
    if(NOT line MATCHES "^[ \t]*#[ \t]*include[ \t]*\"([^\"]+)\"")
      continue()
    endif()
    set(include "${CMAKE_MATCH_1}")
    # The how-manieth time this exact line comes, to find its number.
    set(nth 0)
    foreach(earlier IN LISTS seen)
      if(earlier STREQUAL line)
        math(EXPR nth "${nth} + 1")
      endif()
    endforeach()
    list(APPEND seen "${line}")

    if(NOT include MATCHES "^([^/]+)/")
      continue()
    endif()
    set(target "${CMAKE_MATCH_1}")
    if(NOT target IN_LIST libraries)
      continue()
    endif()
    cmake_path(GET include PARENT_PATH target_folder)

    set(rule "")
    if(NOT target STREQUAL library AND NOT target IN_LIST built_on_${library})
      layer_rule(${library} rule)
    elseif(folder MATCHES "^client/net(/|$)" AND NOT target_folder MATCHES "^client/net(/|$)"
           AND NOT target IN_LIST net_libraries AND NOT include IN_LIST net_headers)
      set(rule "${net_rule}")
    elseif(library STREQUAL "client" AND NOT own STREQUAL "client/main.cpp"
           AND target_folder MATCHES "^client/app(/|$)" AND NOT folder MATCHES "^client/app(/|$)")
      set(rule "${app_rule}")
    endif()
    if(rule)
      line_of("${file}" "${line}" ${nth} number)
      list(APPEND reports "${file}:${number}: \"${include}\" breaks ${rule}")
      continue()
    endif()

    # An include between two folders of the client, kept for the circle rule.
    circle_folder("${folder}" from_counts)
    circle_folder("${target_folder}" to_counts)
    if(from_counts AND to_counts AND NOT folder STREQUAL target_folder AND NOT own STREQUAL "client/main.cpp")
      list(APPEND folders "${folder}" "${target_folder}")
      list(APPEND edges_${folder} "${target_folder}")
      set(edge_${edge_count}_from "${folder}")
      set(edge_${edge_count}_to "${target_folder}")
      set(edge_${edge_count}_file "${file}")
      set(edge_${edge_count}_line "${line}")
      set(edge_${edge_count}_nth ${nth})
      set(edge_${edge_count}_include "${include}")
      math(EXPR edge_count "${edge_count} + 1")
    endif()
  endforeach()
endforeach()

# Every folder each folder leads to, through any number of includes.
list(REMOVE_DUPLICATES folders)
foreach(start IN LISTS folders)
  list(REMOVE_DUPLICATES edges_${start})
  set(reached ${edges_${start}})
  set(queue ${reached})
  while(queue)
    list(POP_FRONT queue next)
    foreach(further IN LISTS edges_${next})
      if(NOT further IN_LIST reached)
        list(APPEND reached "${further}")
        list(APPEND queue "${further}")
      endif()
    endforeach()
  endwhile()
  set(reaches_${start} ${reached})
endforeach()

if(edge_count GREATER 0)
  math(EXPR last_edge "${edge_count} - 1")
  foreach(i RANGE ${last_edge})
    if("${edge_${i}_from}" IN_LIST reaches_${edge_${i}_to})
      line_of("${edge_${i}_file}" "${edge_${i}_line}" ${edge_${i}_nth} number)
      list(APPEND reports "${edge_${i}_file}:${number}: \"${edge_${i}_include}\" breaks no circles between folders (${edge_${i}_to} leads back to ${edge_${i}_from})")
    endif()
  endforeach()
endif()

if(reports)
  list(SORT reports COMPARE NATURAL)
  list(LENGTH reports count)
  foreach(report IN LISTS reports)
    message("${report}")
  endforeach()
  if(count EQUAL 1)
    set(breaking "1 include breaks")
  else()
    set(breaking "${count} includes break")
  endif()
  message(FATAL_ERROR "${breaking} the include rules (cmake/IncludeRules.cmake says who may include whom)")
endif()
if(STAMP)
  file(TOUCH "${STAMP}")
endif()
