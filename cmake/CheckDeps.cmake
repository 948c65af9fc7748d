# The declared link dependencies of every library under src/ equal what its sources include.
#
#   cmake -DSOURCE_DIR=<repository> -P cmake/CheckDeps.cmake
#
# A folder's target is read from its CMakeLists.txt (`game_library(<target> DEPS ... PRIVATE_DEPS
# ...)`); its sources (every .h and .cpp of the folder and of the subfolders that have no
# CMakeLists.txt of their own) name the targets they use through their include paths:
# "platform/<facility>/..." is platform_<facility>, "ui/home/..." is game_home, "<folder>/..."
# is game_<folder>. Libraries from outside the game (fmt::fmt, SDL2::SDL2, ...) are not checked.
# Every difference is printed, naming the target, the dependency and a file that includes it,
# and the check fails.
#
# It also keeps core free of the renderer (see above_game_core below), the analytics events below
# the screens that send them (above_game_analytics), and the game layer one-way: core <- {player, enemies, pickups, ui} <- battle <-
# content <- app. A leaf of the battle (player, enemies, pickups, ui) that includes the battle,
# another leaf, the content or the app fails the check, and so does a battle that includes the
# content or the app: a leaf names what it needs from the battle in an interface of its own
# header (EnemyBattle, PlayerBattle, PickupBattle, HudBattle), which the battle implements.
cmake_minimum_required(VERSION 3.25)
if(NOT SOURCE_DIR)
  message(FATAL_ERROR "CheckDeps: pass -DSOURCE_DIR=<repository>")
endif()

function(target_of_include path out)
  set(target "")
  if(path MATCHES "^platform/([a-z]+)/")
    set(target "platform_${CMAKE_MATCH_1}")
  elseif(path MATCHES "^ui/home/")
    set(target "game_home")
  elseif(path MATCHES "^(data|core|analytics|screen|startup|battle|player|enemies|pickups|ui|content|app)/")
    set(target "game_${CMAKE_MATCH_1}")
  endif()
  set(${out} "${target}" PARENT_SCOPE)
endfunction()

# What each game target must not include, and why.
set(layer_rule "which is not below it in the game layer (core <- player, enemies, pickups, ui <- battle <- content <- app); name what it needs in an interface of its own header instead")
set(leaves game_player game_enemies game_pickups game_ui)
foreach(leaf ${leaves})
  set(above_${leaf} game_battle game_content game_app ${leaves})
  list(REMOVE_ITEM above_${leaf} ${leaf})
  set(why_${leaf} "${layer_rule}")
endforeach()
set(above_game_battle game_content game_app)
set(why_game_battle "${layer_rule}")
set(above_game_content game_app)
set(why_game_content "${layer_rule}")
# Core and its tests link no renderer, window or sound library: what draws or plays belongs in
# game_screen (src/screen) or above.
set(above_game_core game_screen game_startup game_battle game_player game_enemies game_pickups game_ui
    game_home game_content game_app platform_render platform_fx platform_ui platform_input platform_audio
    platform_services platform_host)
set(why_game_core "which draws, plays or opens windows; core links none of that (put it in game_screen)")
# The analytics events sit below everything that sends them (the battle, the HUD, the home
# screens, the settings) and beside core: they use only core and the platform's services.
set(above_game_analytics game_screen game_startup game_battle game_player game_enemies game_pickups game_ui
    game_home game_content game_app)
set(why_game_analytics "which sends analytics events; the events sit below the screens, the HUD and the battle")

file(GLOB_RECURSE lists RELATIVE ${SOURCE_DIR} ${SOURCE_DIR}/src/*/CMakeLists.txt)
list(SORT lists)
set(failures 0)
set(checked 0)
foreach(list_file ${lists})
  get_filename_component(dir ${list_file} DIRECTORY)
  file(READ ${SOURCE_DIR}/${list_file} text)
  # Comments may name targets too.
  string(REGEX REPLACE "#[^\n]*" "" text "${text}")
  if(NOT text MATCHES "game_library\\(([a-z_]+)([^)]*)\\)")
    continue()
  endif()
  set(target ${CMAKE_MATCH_1})
  string(REGEX REPLACE "[ \t\r\n]+" ";" args "${CMAKE_MATCH_2}")
  set(declared "")
  foreach(arg ${args})
    if(arg MATCHES "^(game|platform)_[a-z]+$")
      list(APPEND declared ${arg})
    endif()
  endforeach()
  list(REMOVE_DUPLICATES declared)

  # The folder's own sources: subfolders with a CMakeLists.txt of their own are other targets.
  file(GLOB_RECURSE sources ${SOURCE_DIR}/${dir}/*.h ${SOURCE_DIR}/${dir}/*.cpp)
  file(GLOB_RECURSE sub_lists ${SOURCE_DIR}/${dir}/*/CMakeLists.txt)
  foreach(sub_list ${sub_lists})
    get_filename_component(sub_dir ${sub_list} DIRECTORY)
    list(FILTER sources EXCLUDE REGEX "^${sub_dir}/")
  endforeach()

  set(used "")
  foreach(source ${sources})
    file(STRINGS ${source} includes REGEX "^[ \t]*#[ \t]*include[ \t]+\"")
    foreach(line ${includes})
      string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]+\"([^\"]+)\".*" "\\1" path "${line}")
      target_of_include("${path}" dep)
      if(dep AND NOT dep STREQUAL target)
        if(NOT dep IN_LIST used)
          list(APPEND used ${dep})
          file(RELATIVE_PATH rel ${SOURCE_DIR} ${source})
          set(first_${dep} ${rel})
        endif()
      endif()
    endforeach()
  endforeach()

  foreach(dep ${used})
    if(dep IN_LIST above_${target})
      message("${target} (${list_file}): includes ${dep} (${first_${dep}}), ${why_${target}}")
      math(EXPR failures "${failures} + 1")
    endif()
    if(NOT dep IN_LIST declared)
      message("${target} (${list_file}): includes ${dep} (${first_${dep}}) but does not declare it")
      math(EXPR failures "${failures} + 1")
    endif()
  endforeach()
  foreach(dep ${declared})
    if(NOT dep IN_LIST used)
      message("${target} (${list_file}): declares ${dep} but no source of it includes it")
      math(EXPR failures "${failures} + 1")
    endif()
  endforeach()
  math(EXPR checked "${checked} + 1")
endforeach()

if(checked EQUAL 0)
  message(FATAL_ERROR "CheckDeps: no game_library() found under ${SOURCE_DIR}/src")
endif()
if(failures GREATER 0)
  message(FATAL_ERROR "CheckDeps: ${failures} problem(s) with the includes and declared dependencies of ${checked} libraries")
endif()
message("CheckDeps: the declared dependencies of ${checked} libraries equal their includes, and the game layer is one-way")
