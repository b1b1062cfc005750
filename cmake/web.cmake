# The browser build: the same game, engine and SDL2 backend compiled with
# emscripten against the libraries scripts/web-deps builds (MOFUTAMA_WEB_DEPS,
# their install prefix), configured by scripts/web with -DMOFUTAMA_WITH_SDL=OFF
# (this file makes the backend) and no tests or benchmarks. Does nothing in
# other builds.
#
# Emscripten's -sUSE_SDL=2 ports, and plain -lSDL2 and friends, download at
# build time; the imported targets of the built static libraries are linked
# instead.
if(NOT EMSCRIPTEN)
  return()
endif()

if(TARGET engine_sdl)
  message(FATAL_ERROR "the browser build makes its own engine_sdl: configure with -DMOFUTAMA_WITH_SDL=OFF (scripts/web does)")
endif()
if(NOT MOFUTAMA_WEB_DEPS)
  message(FATAL_ERROR "the browser build needs -DMOFUTAMA_WEB_DEPS=<prefix of scripts/web-deps>")
endif()
list(PREPEND CMAKE_PREFIX_PATH ${MOFUTAMA_WEB_DEPS})
list(PREPEND CMAKE_FIND_ROOT_PATH ${MOFUTAMA_WEB_DEPS})

if(MOFUTAMA_BUILD_TESTS)
  message(FATAL_ERROR "the browser build has no test runner: configure with -DMOFUTAMA_BUILD_TESTS=OFF (scripts/web does)")
endif()

# The contact sheets of the animations are drawn by running the game, which
# a build for the browser cannot do here.
set(MOFUTAMA_ARMATURE_SHEETS OFF)

find_package(SDL2 CONFIG REQUIRED)
# SDL2_image's config asks for these even with its built-in stb loader.
foreach(dep JPEG::JPEG PNG::PNG)
  if(NOT TARGET ${dep})
    add_library(${dep} INTERFACE IMPORTED)
  endif()
endforeach()
find_package(SDL2_image CONFIG REQUIRED)
find_package(SDL2_ttf CONFIG REQUIRED)
find_package(SDL2_mixer CONFIG REQUIRED)

file(GLOB MOFUTAMA_WEB_SDL_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/engine/sdl/*.cpp)
add_library(engine_sdl STATIC ${MOFUTAMA_WEB_SDL_SOURCES})
target_link_libraries(engine_sdl PUBLIC engine SDL2::SDL2-static SDL2_image::SDL2_image-static
                      SDL2_ttf::SDL2_ttf-static SDL2_mixer::SDL2_mixer-static)
# No fontconfig: the game's font is packed with the assets.
set(MOFUTAMA_WEB_FONT "fonts/mofutama-maru.ttf")
target_compile_definitions(engine_sdl PUBLIC MOFUTAMA_HAVE_SDL=1 MOFUTAMA_BUNDLED_FONT="${MOFUTAMA_WEB_FONT}")
# The front end (app/window_front_web.cpp) draws through it.
target_link_libraries(desktop PUBLIC engine_sdl)
set(MOFUTAMA_HAVE_SDL ON)
message(STATUS "mofutama: SDL2 backend ON (the browser's)")

# SDL 2.26's audio calls these library functions; a list in a file keeps the
# '$' of their names away from CMake and the shell.
set(MOFUTAMA_WEB_LIBFUNCS ${CMAKE_BINARY_DIR}/web-library-funcs.json)
file(WRITE ${MOFUTAMA_WEB_LIBFUNCS} "[\"$autoResumeAudioContext\",\"$dynCall\"]\n")

set_target_properties(mofutama PROPERTIES SUFFIX ".js")
target_link_options(mofutama PRIVATE
  -sALLOW_MEMORY_GROWTH=1
  -sINITIAL_MEMORY=64MB
  -sFORCE_FILESYSTEM=1
  # SDL's renderer needs no WebGL extension; enabling every one the browser
  # has took a third of a slow phone's start-up.
  -sGL_SUPPORT_AUTOMATIC_ENABLE_EXTENSIONS=0
  -lidbfs.js
  "-sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${MOFUTAMA_WEB_LIBFUNCS}"
  "-sEXPORTED_FUNCTIONS=_main,_mofutama_page_hidden,_mofutama_page_shown,_mofutama_back,_mofutama_page_tap,_mofutama_save_elsewhere,_mofutama_sync_done,_mofutama_state_json,_mofutama_open_audio,_mofutama_export_save,_mofutama_import_save,_mofutama_undo_import,_mofutama_has_backup,_mofutama_set_muted,_mofutama_is_muted,_malloc,_free"
  "-sEXPORTED_RUNTIME_METHODS=callMain,UTF8ToString,stringToUTF8,lengthBytesUTF8,FS,IDBFS,addRunDependency,removeRunDependency"
  "--pre-js=${CMAKE_SOURCE_DIR}/web/pre.js"
  -sENVIRONMENT=web,worker)
# The page's part of the module is linked in: a change to it links again.
set_property(TARGET mofutama APPEND PROPERTY LINK_DEPENDS ${CMAKE_SOURCE_DIR}/web/pre.js)

# The static site: page, manifest, service worker, icons, the packed assets
# and the linked game, in <build>/site. Rebuilt on every build; cheap.
# Debian's python: the font subsetter is its python3-fonttools.
if(EXISTS /usr/bin/python3)
  set(Python3_EXECUTABLE /usr/bin/python3)
endif()
find_package(Python3 REQUIRED COMPONENTS Interpreter)
add_custom_target(web_site ALL
  COMMAND Python3::Interpreter ${CMAKE_SOURCE_DIR}/web/make_site.py
          --source ${CMAKE_SOURCE_DIR} --build ${CMAKE_BINARY_DIR} --site ${CMAKE_BINARY_DIR}/site
          --font-name ${MOFUTAMA_WEB_FONT}
  COMMENT "web: the site in ${CMAKE_BINARY_DIR}/site"
  VERBATIM)
add_dependencies(web_site mofutama)
# The site packs <build>/assets whole: it waits for every step that fills it
# (sounds, pictures, armatures: the custom targets of the top directory, some
# defined after this file).
function(mofutama_site_after_assets)
  get_property(targets DIRECTORY ${CMAKE_SOURCE_DIR} PROPERTY BUILDSYSTEM_TARGETS)
  foreach(t ${targets})
    get_target_property(type ${t} TYPE)
    if(type STREQUAL "UTILITY" AND NOT t STREQUAL "web_site")
      add_dependencies(web_site ${t})
    endif()
  endforeach()
endfunction()
cmake_language(DEFER DIRECTORY ${CMAKE_SOURCE_DIR} CALL mofutama_site_after_assets)
