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
#   - The core's own folders (client/app/input, render, session, ui_host, world_merge and drag) include no
#     feature's folder (any other folder of client/app): the core reaches features through the host alone.
#   - No circle between the folders of src/client: no folder includes one that leads back to it. A folder is a
#     file's own directory (client/chat and client/chat/tabs are two). The features inside client/app may ask
#     each other, as the host allows, so folders there are left out.
#   - A header of ours is included one way: in quotes, by its path from src/ ("game/world.hpp"). Every include is
#     first found as the compiler finds it: a quoted one beside the including file, then from src/ (every
#     library's public include folder), an angle one from src/; `..` and `.` are taken as the compiler takes them.
#     So `<client/app/core.hpp>`, "../../app/core.hpp" or "client/../client/app/core.hpp" are held to the rules
#     above as the header they reach, and refused for their spelling besides. An include that reaches no file of
#     src/ but names one of our libraries ("ui/string_names.hpp", made at build time) is that library's.
# Each include that breaks a rule is printed as "<file>:<line>: "<include>" breaks <rule>" (the include as it is
# written, <> or ""), the file relative to SOURCE_DIR; then the script fails. The files are read in path order
# and their includes in line order: the include that closes a circle is the one reported, with the circle's
# folders and the includes that make the rest of it.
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
set(core_folders input render session ui_host world_merge drag)
list(JOIN core_folders "|" core_alternatives)
set(core_regex "^client/app/(${core_alternatives})(/|$)")
list(JOIN libraries "|" library_alternatives)
set(ours_regex "^src/(${library_alternatives})/")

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
set(core_named ${core_folders})
list(POP_BACK core_named core_last)
list(JOIN core_named ", " core_first)
set(core_rule "the core's place (client/app/${core_first} and ${core_last} include no feature's folder)")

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

# The folders on a way from `start` to `goal` over the includes kept so far (start first, goal last), or
# nothing when `goal` cannot be reached from `start`.
function(way_between start goal out)
  set(reached "${start}")
  set(queue "${start}")
  while(queue)
    list(POP_FRONT queue at)
    foreach(next IN LISTS leads_${at})
      if(next IN_LIST reached)
        continue()
      endif()
      set(before_${next} "${at}")
      if(next STREQUAL goal)
        set(way "${goal}")
        set(back "${goal}")
        while(NOT back STREQUAL start)
          set(back "${before_${back}}")
          list(PREPEND way "${back}")
        endwhile()
        set(${out} "${way}" PARENT_SCOPE)
        return()
      endif()
      list(APPEND reached "${next}")
      list(APPEND queue "${next}")
    endforeach()
  endwhile()
  set(${out} "" PARENT_SCOPE)
endfunction()

file(GLOB_RECURSE files RELATIVE "${SOURCE_DIR}" "${SOURCE_DIR}/src/*.cpp" "${SOURCE_DIR}/src/*.hpp"
     "${SOURCE_DIR}/src/*.h" "${SOURCE_DIR}/src/*.inl" "${SOURCE_DIR}/src/*.inc")
list(SORT files)
foreach(file IN LISTS files)
  set("is_source_${file}" TRUE)
endforeach()

set(reports "")
foreach(file IN LISTS files)
  file(STRINGS "${SOURCE_DIR}/${file}" lines REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"]")
  if(NOT lines)
    continue()
  endif()
  string(REGEX REPLACE "^src/" "" own "${file}")
  string(REGEX MATCH "^[^/]+" library "${own}")
  cmake_path(GET own PARENT_PATH folder)
  cmake_path(GET file PARENT_PATH beside)
  set(seen "")
  foreach(line IN LISTS lines)
    if(line MATCHES "^[ \t]*#[ \t]*include[ \t]*\"([^\"]+)\"")
      set(quoted TRUE)
      set(written "\"${CMAKE_MATCH_1}\"")
    elseif(line MATCHES "^[ \t]*#[ \t]*include[ \t]*<([^>]+)>")
      set(quoted FALSE)
      set(written "<${CMAKE_MATCH_1}>")
    else()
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

    # 1. The header the compiler reads: beside the file (quoted only), else from src/; else one of ours that
    #    the build makes, else not ours.
    set(reached "")
    if(quoted)
      cmake_path(SET candidate NORMALIZE "${beside}/${include}")
      if(DEFINED "is_source_${candidate}")
        set(reached "${candidate}")
      endif()
    endif()
    if(NOT reached)
      cmake_path(SET candidate NORMALIZE "src/${include}")
      if(DEFINED "is_source_${candidate}" OR candidate MATCHES "${ours_regex}")
        set(reached "${candidate}")
      endif()
    endif()
    if(NOT reached)
      continue()
    endif()
    string(REGEX REPLACE "^src/" "" target_path "${reached}")
    string(REGEX MATCH "^[^/]+" target "${target_path}")
    cmake_path(GET target_path PARENT_PATH target_folder)

    # 2. Its one spelling.
    if(NOT quoted OR NOT include STREQUAL target_path)
      line_of("${file}" "${line}" ${nth} number)
      list(APPEND reports "${file}:${number}: ${written} breaks the one spelling (a header of ours is included in quotes by its path from src/: \"${target_path}\")")
    endif()

    # 3. Who may include it.
    set(rule "")
    if(NOT target STREQUAL library AND NOT target IN_LIST built_on_${library})
      layer_rule(${library} rule)
    elseif(folder MATCHES "^client/net(/|$)" AND NOT target_folder MATCHES "^client/net(/|$)"
           AND NOT target IN_LIST net_libraries AND NOT target_path IN_LIST net_headers)
      set(rule "${net_rule}")
    elseif(library STREQUAL "client" AND NOT own STREQUAL "client/main.cpp"
           AND target_folder MATCHES "^client/app(/|$)" AND NOT folder MATCHES "^client/app(/|$)")
      set(rule "${app_rule}")
    elseif(folder MATCHES "${core_regex}" AND target_folder MATCHES "^client/app/."
           AND NOT target_folder MATCHES "${core_regex}")
      set(rule "${core_rule}")
    endif()
    if(rule)
      line_of("${file}" "${line}" ${nth} number)
      list(APPEND reports "${file}:${number}: ${written} breaks ${rule}")
      continue()
    endif()

    # 4. An include between two folders of the client: it joins the folders' graph unless it closes a circle
    #    there, so the graph stays without circles and each circle is told at the include that closed it.
    circle_folder("${folder}" from_counts)
    circle_folder("${target_folder}" to_counts)
    if(NOT from_counts OR NOT to_counts OR folder STREQUAL target_folder OR own STREQUAL "client/main.cpp"
       OR DEFINED "via_${folder}|${target_folder}")
      continue()
    endif()
    way_between("${target_folder}" "${folder}" way)
    if(NOT way)
      list(APPEND "leads_${folder}" "${target_folder}")
      set("via_${folder}|${target_folder}" "${file}")
      set("via_line_${folder}|${target_folder}" "${line}")
      set("via_nth_${folder}|${target_folder}" ${nth})
      continue()
    endif()
    set(others "")
    set(from "${target_folder}")
    foreach(to IN LISTS way)
      if(to STREQUAL target_folder)
        continue()
      endif()
      set(edge "${from}|${to}")
      line_of("${via_${edge}}" "${via_line_${edge}}" ${via_nth_${edge}} other_number)
      list(APPEND others "${via_${edge}}:${other_number}")
      set(from "${to}")
    endforeach()
    list(PREPEND way "${folder}")
    list(JOIN way " -> " circle)
    list(POP_BACK others last_other)
    if(others)
      list(JOIN others ", " first_others)
      set(others "${first_others} and ${last_other}")
    else()
      set(others "${last_other}")
    endif()
    line_of("${file}" "${line}" ${nth} number)
    list(APPEND reports "${file}:${number}: ${written} breaks no circles between folders (it closes ${circle}, with ${others})")
  endforeach()
endforeach()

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
