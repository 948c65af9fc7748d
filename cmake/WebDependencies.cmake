# The browser build (preset "web", Debian's emscripten): the same targets as the desktop
# lookup, made from the libraries that scripts/setup-web built for WebAssembly, and the
# desktop build's table, sound and glyph tools, which run on this machine during the build.
set(GAME_WEB_DEPS "${PROJECT_SOURCE_DIR}/build/web-deps/prefix" CACHE PATH
  "Libraries built for WebAssembly by scripts/setup-web")
set(GAME_HOST_TOOLS_DIR "${PROJECT_SOURCE_DIR}/build/release" CACHE PATH
  "A desktop build tree whose tablegen and glyphscan the browser build runs")
if(NOT EXISTS "${GAME_WEB_DEPS}/lib/libSDL2.a")
  message(FATAL_ERROR "no WebAssembly libraries in ${GAME_WEB_DEPS}: run scripts/setup-web first")
endif()

set(web_include "${GAME_WEB_DEPS}/include")
function(web_library target)
  cmake_parse_arguments(ARG "" "" "LIBS;INCLUDES;DEFINES;LINK" ${ARGN})
  add_library(${target} INTERFACE IMPORTED GLOBAL)
  set(files "")
  foreach(lib ${ARG_LIBS})
    list(APPEND files "${GAME_WEB_DEPS}/lib/lib${lib}.a")
  endforeach()
  set_target_properties(${target} PROPERTIES
    INTERFACE_INCLUDE_DIRECTORIES "${ARG_INCLUDES}"
    INTERFACE_COMPILE_DEFINITIONS "${ARG_DEFINES}"
    INTERFACE_LINK_LIBRARIES "${files};${ARG_LINK}")
  # Their headers are not ours to warn about.
  set_property(TARGET ${target} PROPERTY INTERFACE_SYSTEM_INCLUDE_DIRECTORIES "${ARG_INCLUDES}")
endfunction()

web_library(SDL2::SDL2 LIBS SDL2 INCLUDES "${web_include}/SDL2")
web_library(SDL2_mixer::SDL2_mixer LIBS SDL2_mixer INCLUDES "${web_include}/SDL2" LINK SDL2::SDL2)
# WebGL 2 comes with the link options of the game (see src/app); nothing to link here.
add_library(OpenGL::GL INTERFACE IMPORTED)
add_library(GLEW::GLEW INTERFACE IMPORTED)
web_library(PkgConfig::IMGUI LIBS imgui INCLUDES "${web_include}/imgui" DEFINES IMGUI_IMPL_OPENGL_ES3)
web_library(PkgConfig::BULLET LIBS BulletCollision INCLUDES "${web_include}/bullet")
web_library(glm::glm INCLUDES "${web_include}")
web_library(fmt::fmt LIBS fmt INCLUDES "${web_include}")
web_library(spdlog::spdlog LIBS spdlog INCLUDES "${web_include}" DEFINES "SPDLOG_COMPILED_LIB;SPDLOG_FMT_EXTERNAL"
  LINK fmt::fmt)
web_library(nlohmann_json::nlohmann_json INCLUDES "${web_include}")
web_library(CLI11::CLI11 INCLUDES "${web_include}")
web_library(SQLiteCpp LIBS SQLiteCpp sqlite3 INCLUDES "${web_include}")
add_library(stb_headers INTERFACE)
target_include_directories(stb_headers SYSTEM INTERFACE "${web_include}/stb")
set(IMGUI_BACKENDS_DIR "${web_include}/imgui/backends" CACHE PATH "")
set(IMGUI_UI_BACKENDS_DIR "${web_include}/imgui/backends" CACHE PATH "")

# Build-time tools of the desktop build.
foreach(tool tablegen:tools/tablegen sfxgen:tools/sfxgen glyphscan:src/platform/ui)
  string(REPLACE ":" ";" parts "${tool}")
  list(GET parts 0 name)
  list(GET parts 1 dir)
  set(exe "${GAME_HOST_TOOLS_DIR}/${dir}/${name}")
  if(NOT EXISTS "${exe}")
    message(FATAL_ERROR "the browser build runs the desktop ${name} (${exe}): build the release preset first")
  endif()
  add_executable(${name} IMPORTED GLOBAL)
  set_target_properties(${name} PROPERTIES IMPORTED_LOCATION "${exe}")
endforeach()
