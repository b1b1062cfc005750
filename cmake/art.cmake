# The game's pictures: assets/art/<group>/<rel>.svg is rendered to
# <build>/assets/<rel>.png at twice its nominal size (the group folder only
# sorts the sources for contact sheets). The built asset folder also gets a
# copy of the manifest, so that it is a complete asset folder on its own, as
# installed. Only changed sources are rendered again. Without SDL (the headless
# build draws nothing) or without rsvg-convert nothing is rendered: the
# pictures' sizes come from the manifest.
set(MOFUTAMA_ASSET_DIR ${CMAKE_BINARY_DIR}/assets)
configure_file(${CMAKE_SOURCE_DIR}/assets/manifest.json ${MOFUTAMA_ASSET_DIR}/manifest.json COPYONLY)

option(MOFUTAMA_RENDER_ART "Render the SVG pictures into the build's asset folder" ON)
find_program(MOFUTAMA_RSVG_CONVERT rsvg-convert)

set(MOFUTAMA_ART_RENDERED OFF)
if(MOFUTAMA_RENDER_ART AND MOFUTAMA_HAVE_SDL AND MOFUTAMA_RSVG_CONVERT)
  set(MOFUTAMA_ART_RENDERED ON)
  set(art_root ${CMAKE_SOURCE_DIR}/assets/art)
  file(GLOB_RECURSE art_sources CONFIGURE_DEPENDS ${art_root}/*.svg)
  set(art_outputs)
  foreach(svg ${art_sources})
    file(RELATIVE_PATH rel ${art_root} ${svg})
    # Only the group folder goes (REGEX REPLACE would strip every folder: its
    # "^" matches again after each replacement).
    string(REGEX MATCH "^[^/]+/(.*)$" _ "${rel}")
    set(rel "${CMAKE_MATCH_1}")
    string(REGEX REPLACE "\\.svg$" ".png" rel "${rel}")
    set(png ${MOFUTAMA_ASSET_DIR}/${rel})
    get_filename_component(png_dir ${png} DIRECTORY)
    add_custom_command(OUTPUT ${png}
      COMMAND ${CMAKE_COMMAND} -E make_directory ${png_dir}
      COMMAND ${MOFUTAMA_RSVG_CONVERT} --zoom 2 --output ${png} ${svg}
      DEPENDS ${svg}
      COMMENT "Rendering ${rel}"
      VERBATIM)
    list(APPEND art_outputs ${png})
  endforeach()

  # The game's icon at the usual sizes, laid out as a hicolor theme, and the
  # window's icon in the asset folder.
  set(icon_svg ${CMAKE_SOURCE_DIR}/assets/icon/mofutama.svg)
  if(EXISTS ${icon_svg})
    foreach(n 16 24 32 48 64 128 256 512)
      set(png ${CMAKE_BINARY_DIR}/icons/hicolor/${n}x${n}/apps/mofutama.png)
      add_custom_command(OUTPUT ${png}
        COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/icons/hicolor/${n}x${n}/apps
        COMMAND ${MOFUTAMA_RSVG_CONVERT} --width ${n} --height ${n} --output ${png} ${icon_svg}
        DEPENDS ${icon_svg}
        VERBATIM)
      list(APPEND art_outputs ${png})
    endforeach()
    add_custom_command(OUTPUT ${MOFUTAMA_ASSET_DIR}/windowIcon.png
      COMMAND ${MOFUTAMA_RSVG_CONVERT} --width 64 --height 64 --output ${MOFUTAMA_ASSET_DIR}/windowIcon.png ${icon_svg}
      DEPENDS ${icon_svg}
      VERBATIM)
    list(APPEND art_outputs ${MOFUTAMA_ASSET_DIR}/windowIcon.png)
  endif()

  add_custom_target(art ALL DEPENDS ${art_outputs})
endif()
message(STATUS "mofutama: pictures rendered from SVG ${MOFUTAMA_ART_RENDERED}")

# The game run from the build tree (tests, benchmarks, the driver) finds the
# built folder; tests that look at the pictures know whether there are any.
target_compile_definitions(desktop PUBLIC MOFUTAMA_BUILD_ASSETS_DIR="${MOFUTAMA_ASSET_DIR}")
if(TARGET unit_tests)
  target_compile_definitions(unit_tests PRIVATE MOFUTAMA_ASSET_DIR="${MOFUTAMA_ASSET_DIR}")
  if(MOFUTAMA_ART_RENDERED)
    target_compile_definitions(unit_tests PRIVATE MOFUTAMA_ART_RENDERED=1)
    add_dependencies(unit_tests art)
  endif()
endif()

# Regenerating the pictures' sources over the committed ones changes nothing.
if(MOFUTAMA_BUILD_TESTS)
  find_package(Python3 REQUIRED COMPONENTS Interpreter)
  add_test(NAME art_generators COMMAND ${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/tests/assets/art_generators_test.py)
endif()
