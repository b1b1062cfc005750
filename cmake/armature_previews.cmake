# Draws a contact sheet of every animation of an export file with the game's
# own preview (mofutama --preview), keeping only the sheets:
#   cmake -DGAME=... -DASSETS=... -DARMATURE=... -DEXPORT=... -DOUT=... -P armature_previews.cmake
file(READ ${EXPORT} text)
string(JSON movs GET "${text}" animation_data 0 mov_data)
string(JSON count LENGTH "${movs}")
file(MAKE_DIRECTORY ${OUT})
math(EXPR last "${count} - 1")
foreach(i RANGE ${last})
  string(JSON name GET "${movs}" ${i} name)
  execute_process(COMMAND ${GAME} --preview ${ARMATURE} ${name} --shots ${OUT} --frames 12 --assets ${ASSETS}
                  RESULT_VARIABLE rc OUTPUT_QUIET ERROR_VARIABLE err)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "preview of ${ARMATURE} ${name} failed: ${err}")
  endif()
  file(GLOB frames ${OUT}/${ARMATURE}-${name}-[0-9]*.png)
  if(frames)
    file(REMOVE ${frames})
  endif()
endforeach()
