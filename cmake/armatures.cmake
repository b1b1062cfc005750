# The cat's and the teaser's skeletal animations: each armature's export file
# is built from its readable sources under assets/animation/<Armature>/ and
# its part pictures under assets/art/cat/<Armature>/ by scripts/armature.py,
# into <build>/assets/<Armature>/<Armature>.ExportJson, with the list of the
# pictures made from the cat's parts (the diary's, the silhouette, the
# story's). armature_stills poses those with the game's own armature player
# and draws them from its draw list as SVG (tools/stills/), rendered like
# every other picture at twice their size. The tool links the engine alone,
# so an edit of the game leaves the stills be. The game's preview draws a
# contact sheet of every animation into
# <build>/armature-sheets/<Armature>/<Armature>-<animation>-sheet.png, on
# request only (`--target armature_sheets`, and scripts/test): the sheets
# depend on the game's binary, and redrawing them after every edit of the
# game would cost more than building it.
if(NOT DEFINED MOFUTAMA_ASSET_DIR)
  set(MOFUTAMA_ASSET_DIR ${CMAKE_BINARY_DIR}/assets)
endif()
find_package(Python3 REQUIRED COMPONENTS Interpreter)
find_program(MOFUTAMA_RSVG_CONVERT rsvg-convert)
option(MOFUTAMA_ARMATURE_SHEETS "Define the armature_sheets target (a contact sheet of every animation)" ON)

set(armature_script ${CMAKE_SOURCE_DIR}/scripts/armature.py)

add_library(armature_still STATIC ${CMAKE_SOURCE_DIR}/tools/stills/still.cpp ${CMAKE_SOURCE_DIR}/tools/stills/svg_painter.cpp)
mofutama_include_view(armature_still engine tools)
target_link_libraries(armature_still PUBLIC engine)
add_executable(armature_stills ${CMAKE_SOURCE_DIR}/tools/stills/main.cpp)
target_link_libraries(armature_stills PRIVATE armature_still)
set(armature_stills_command $<TARGET_FILE:armature_stills>)
if(EMSCRIPTEN)
  # Run by node at build time, on the build's own files. emcmake's emulator
  # carries options today's node refuses: its node alone runs the tool. The
  # module is one file, since this emscripten would fetch() a separate .wasm
  # by its path, which node's fetch refuses.
  target_link_options(armature_stills PRIVATE -sNODERAWFS=1 -sALLOW_MEMORY_GROWTH=1 -sEXIT_RUNTIME=1 -sENVIRONMENT=node
                      -sSINGLE_FILE=1)
  list(GET CMAKE_CROSSCOMPILING_EMULATOR 0 armature_stills_node)
  set(armature_stills_command ${armature_stills_node} $<TARGET_FILE:armature_stills>)
endif()
set(armature_outputs)
set(armature_sheets)
set(MOFUTAMA_ARMATURES catButterWhite catJyarashi)
foreach(arm ${MOFUTAMA_ARMATURES})
  set(src ${CMAKE_SOURCE_DIR}/assets/animation/${arm})
  set(art ${CMAKE_SOURCE_DIR}/assets/art/cat/${arm})
  if(NOT EXISTS ${src}/armature.json)
    continue()
  endif()
  file(GLOB_RECURSE arm_sources CONFIGURE_DEPENDS ${src}/*.json ${src}/*.svg ${art}/*.svg)
  set(export ${MOFUTAMA_ASSET_DIR}/${arm}/${arm}.ExportJson)
  set(stills ${CMAKE_BINARY_DIR}/armature-pictures/${arm}.stills.json)
  add_custom_command(OUTPUT ${export} ${stills}
    COMMAND ${Python3_EXECUTABLE} ${armature_script} export ${src} ${art} ${export} --stills ${stills}
    DEPENDS ${armature_script} ${arm_sources}
    COMMENT "Building ${arm}/${arm}.ExportJson"
    VERBATIM)
  list(APPEND armature_outputs ${export})

  if(MOFUTAMA_RSVG_CONVERT)
    # Pictures composed from the parts; their list is only known by reading the
    # sources, so a stamp stands for them and a script renders what is new.
    set(pictures_stamp ${CMAKE_BINARY_DIR}/armature-pictures/${arm}.stamp)
    add_custom_command(OUTPUT ${pictures_stamp}
      COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/armature-pictures/${arm}
      COMMAND ${armature_stills_command} ${stills} ${CMAKE_BINARY_DIR}/armature-pictures/${arm}
      COMMAND ${CMAKE_COMMAND} -DRSVG=${MOFUTAMA_RSVG_CONVERT} -DIN=${CMAKE_BINARY_DIR}/armature-pictures/${arm}
              -DOUT=${MOFUTAMA_ASSET_DIR} -DZOOM=2 -P ${CMAKE_SOURCE_DIR}/cmake/render_svgs.cmake
      COMMAND ${CMAKE_COMMAND} -E touch ${pictures_stamp}
      DEPENDS ${stills} ${export} armature_stills ${arm_sources} ${CMAKE_SOURCE_DIR}/cmake/render_svgs.cmake
      COMMENT "Composing the pictures of ${arm}"
      VERBATIM)
    list(APPEND armature_outputs ${pictures_stamp})
    if(MOFUTAMA_ARMATURE_SHEETS AND MOFUTAMA_HAVE_SDL)
      # drawn by the game itself, from the built parts
      set(sheets_stamp ${CMAKE_BINARY_DIR}/armature-sheets/${arm}.stamp)
      add_custom_command(OUTPUT ${sheets_stamp}
        COMMAND ${CMAKE_COMMAND} -DGAME=$<TARGET_FILE:mofutama> -DASSETS=${MOFUTAMA_ASSET_DIR} -DARMATURE=${arm}
                -DEXPORT=${export} -DOUT=${CMAKE_BINARY_DIR}/armature-sheets/${arm}
                -P ${CMAKE_SOURCE_DIR}/cmake/armature_previews.cmake
        COMMAND ${CMAKE_COMMAND} -E touch ${sheets_stamp}
        DEPENDS ${export} ${arm_sources} mofutama ${CMAKE_SOURCE_DIR}/cmake/armature_previews.cmake
        COMMENT "Drawing the contact sheets of ${arm}"
        VERBATIM)
      list(APPEND armature_sheets ${sheets_stamp})
    elseif(MOFUTAMA_ARMATURE_SHEETS)
      # without the SDL backend: the same frames drawn as SVG by the stills tool
      set(sheets_stamp ${CMAKE_BINARY_DIR}/armature-sheets/${arm}.stamp)
      add_custom_command(OUTPUT ${sheets_stamp}
        COMMAND ${armature_stills_command} --sheets ${stills} ${CMAKE_BINARY_DIR}/armature-sheets/${arm}
        COMMAND ${CMAKE_COMMAND} -DRSVG=${MOFUTAMA_RSVG_CONVERT} -DIN=${CMAKE_BINARY_DIR}/armature-sheets/${arm}
                -DOUT=${CMAKE_BINARY_DIR}/armature-sheets/${arm} -DZOOM=1 -P ${CMAKE_SOURCE_DIR}/cmake/render_svgs.cmake
        COMMAND ${CMAKE_COMMAND} -E touch ${sheets_stamp}
        DEPENDS ${stills} ${export} armature_stills ${CMAKE_SOURCE_DIR}/cmake/render_svgs.cmake
        COMMENT "Drawing the contact sheets of ${arm}"
        VERBATIM)
      list(APPEND armature_sheets ${sheets_stamp})
    endif()
  endif()
endforeach()
add_custom_target(armatures ALL DEPENDS ${armature_outputs})
if(TARGET mofutama)
  add_dependencies(mofutama armatures)
endif()
add_custom_target(armature_sheets DEPENDS ${armature_sheets})
if(armature_sheets AND TARGET art)
  add_dependencies(armature_sheets art)
endif()
if(TARGET unit_tests)
  add_dependencies(unit_tests armatures)
  target_compile_definitions(unit_tests PRIVATE MOFUTAMA_ARMATURE_DIR="${MOFUTAMA_ASSET_DIR}")
  # the stills against the game's drawing of the same pose
  target_link_libraries(unit_tests PRIVATE armature_still)
  if(MOFUTAMA_RSVG_CONVERT AND EXISTS ${CMAKE_SOURCE_DIR}/assets/animation/catButterWhite/armature.json)
    target_compile_definitions(unit_tests PRIVATE
      MOFUTAMA_STILLS_FILE="${CMAKE_BINARY_DIR}/armature-pictures/catButterWhite.stills.json"
      MOFUTAMA_RSVG_CONVERT="${MOFUTAMA_RSVG_CONVERT}")
  endif()
endif()
if(TARGET cat_frame_bench)
  add_dependencies(cat_frame_bench armatures)
  target_compile_definitions(cat_frame_bench PRIVATE MOFUTAMA_ARMATURE_DIR="${MOFUTAMA_ASSET_DIR}")
endif()
if(MOFUTAMA_BUILD_TESTS)
  add_test(NAME armature_script COMMAND ${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/tests/assets/armature_script_test.py)
  set_tests_properties(armature_script PROPERTIES ENVIRONMENT "ARMATURE_STILLS=$<TARGET_FILE:armature_stills>")
endif()
