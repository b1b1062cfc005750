# Each layer's sources see only the directories of the layers below them:
# mofutama_include_view(TARGET DIR...) gives TARGET an include folder of its
# own holding links to just those top-level directories, so an include of a
# header from a layer above (say "room/tags.h" under engine/) does not compile.
function(mofutama_include_view target)
  set(view ${CMAKE_BINARY_DIR}/include-view/${target})
  # Links left from an earlier configure may name directories no longer allowed.
  file(GLOB stale LIST_DIRECTORIES true ${view}/*)
  foreach(link ${stale})
    file(REMOVE ${link})
  endforeach()
  file(MAKE_DIRECTORY ${view})
  foreach(dir ${ARGN})
    file(CREATE_LINK ${CMAKE_SOURCE_DIR}/${dir} ${view}/${dir} SYMBOLIC)
  endforeach()
  target_include_directories(${target} PUBLIC ${view})
endfunction()
