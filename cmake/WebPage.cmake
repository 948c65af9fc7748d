# The browser page of the game, in <build>/page: our own index.html, its service worker and web
# app manifest with drawn icons, beside game.js, game.wasm and game.data (the packaged files:
# Config.data, the sounds and the UI font cut down to the characters the game shows) under
# content-hashed names (tools/web/pack_page.py). The compiler writes into <build>/page-build.
# Included from src/app for the "game" target of the web preset.
set(GAME_PAGE_DIR "${CMAKE_BINARY_DIR}/page")
set(GAME_PAGE_BUILD_DIR "${CMAKE_BINARY_DIR}/page-build")
set(page_sources "${PROJECT_SOURCE_DIR}/src/platform/host/page")
set(packaged "${CMAKE_BINARY_DIR}/assets")

find_program(PYFTSUBSET pyftsubset REQUIRED)
find_file(GAME_CJK_FONT wqy-microhei.ttc PATHS /usr/share/fonts/truetype/wqy /usr/share/fonts/wqy-microhei
  NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH REQUIRED)
set(glyph_list "${CMAKE_CURRENT_BINARY_DIR}/game-glyphs.txt")
set(page_font "${packaged}/fonts/game-glyphs.ttf")
add_custom_command(OUTPUT "${page_font}"
  COMMAND ${CMAKE_COMMAND} -DGLYPHS=${CMAKE_BINARY_DIR}/src/platform/ui/GameGlyphs.cpp -DOUT=${glyph_list}
          -P ${PROJECT_SOURCE_DIR}/cmake/GlyphList.cmake
  COMMAND ${CMAKE_COMMAND} -E make_directory "${packaged}/fonts"
  COMMAND ${PYFTSUBSET} "${GAME_CJK_FONT}" --font-number=0 --unicodes-file=${glyph_list} --no-hinting
          --layout-features= --output-file=${page_font}
  DEPENDS "${CMAKE_BINARY_DIR}/src/platform/ui/GameGlyphs.cpp" "${PROJECT_SOURCE_DIR}/cmake/GlyphList.cmake"
  COMMENT "Cutting the UI font down to the characters the game shows"
  VERBATIM)
add_custom_target(page_files DEPENDS "${page_font}")
add_dependencies(page_files config_data sound_assets)
add_dependencies(game page_files)

set(pre_js "${page_sources}/pre.js")
# What SDL2's browser code calls in the runtime (emscripten's own SDL2 port adds the same); in a
# file, so that no shell sees the "$".
set(runtime_funcs "${CMAKE_CURRENT_BINARY_DIR}/runtime-funcs.json")
file(WRITE "${runtime_funcs}" "[\"$autoResumeAudioContext\", \"$dynCall\"]\n")
set_target_properties(game PROPERTIES RUNTIME_OUTPUT_DIRECTORY "${GAME_PAGE_BUILD_DIR}" SUFFIX ".js"
  LINK_DEPENDS "${pre_js};${page_font};${CMAKE_BINARY_DIR}/assets/Config/Config.data;${CMAKE_BINARY_DIR}/tools/sounds.stamp")
target_link_options(game PRIVATE
  -sUSE_WEBGL2=1 -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2
  -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=67108864
  -sEXIT_RUNTIME=0 -sENVIRONMENT=web -sFORCE_FILESYSTEM=1
  "-sEXPORTED_RUNTIME_METHODS=['FS','ccall']"
  "-sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${runtime_funcs}"
  --pre-js "${pre_js}"
  --preload-file "${packaged}@/assets")
find_program(GAME_PYTHON3 python3 REQUIRED)
# Runs after every build of the game (it only rewrites what changed), so that an edit of the
# page's own files is seen too.
add_custom_target(page ALL
  COMMAND "${GAME_PYTHON3}" "${PROJECT_SOURCE_DIR}/tools/web/pack_page.py"
          "${GAME_PAGE_BUILD_DIR}" "${page_sources}" "${GAME_PAGE_DIR}"
  DEPENDS game
  COMMENT "Packing the page (hashed names, service worker, manifest, icons)"
  VERBATIM)
