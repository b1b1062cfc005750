# The game's sounds, rendered from assets/sound/ into the build's asset folder
# by scripts/make-sounds. Skipped, with a note, where its tools are missing:
# the game then plays silently and says which file it could not find.
option(MOFUTAMA_SOUNDS "Render the sounds from their sources" ON)
set(MOFUTAMA_SOUND_NAMES se_system10 SE_system46 door_bell cat1a minato)
set(MOFUTAMA_HAVE_SOUNDS OFF)
if(MOFUTAMA_SOUNDS)
  find_program(MOFUTAMA_PYTHON3 python3)
  find_program(MOFUTAMA_ABC2MIDI abc2midi)
  find_program(MOFUTAMA_FLUIDSYNTH fluidsynth)
  find_program(MOFUTAMA_LAME lame)
  # The browser build also takes Ogg Vorbis (smaller; its mixer decodes it).
  set(ogg 0)
  if(EMSCRIPTEN)
    find_program(MOFUTAMA_OGGENC oggenc REQUIRED)
    set(ogg 1)
  endif()
  set(MOFUTAMA_SOUNDFONT /usr/share/sounds/sf2/FluidR3_GM.sf2 CACHE FILEPATH "General MIDI soundfont for the music")
  if(MOFUTAMA_PYTHON3 AND MOFUTAMA_ABC2MIDI AND MOFUTAMA_FLUIDSYNTH AND MOFUTAMA_LAME AND EXISTS ${MOFUTAMA_SOUNDFONT})
    set(MOFUTAMA_HAVE_SOUNDS ON)
    set(sound_outputs)
    foreach(name ${MOFUTAMA_SOUND_NAMES})
      list(APPEND sound_outputs ${CMAKE_BINARY_DIR}/assets/${name}.mp3)
      if(ogg)
        list(APPEND sound_outputs ${CMAKE_BINARY_DIR}/assets/${name}.ogg)
      endif()
    endforeach()
    file(GLOB sound_sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/assets/sound/*)
    add_custom_command(OUTPUT ${sound_outputs}
      COMMAND ${CMAKE_COMMAND} -E env SOUNDFONT=${MOFUTAMA_SOUNDFONT} OGG=${ogg}
              ${CMAKE_SOURCE_DIR}/scripts/make-sounds ${CMAKE_BINARY_DIR}/assets
      DEPENDS ${sound_sources} ${CMAKE_SOURCE_DIR}/scripts/make-sounds
      COMMENT "Rendering the sounds"
      VERBATIM)
    add_custom_target(sounds ALL DEPENDS ${sound_outputs})
  endif()
endif()
message(STATUS "mofutama: sounds ${MOFUTAMA_HAVE_SOUNDS}")
