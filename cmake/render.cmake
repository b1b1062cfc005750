# The draw list between the node tree and a backend: part of the engine.
file(GLOB ENGINE_RENDER_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/engine/render/*.cpp)
target_sources(engine PRIVATE ${ENGINE_RENDER_SOURCES})
