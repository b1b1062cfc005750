# Installing and packaging for the Linux desktop: the binary, the built
# assets, the launcher entry, the icons and the AppStream data, in their
# standard places under the prefix; CPack makes a .deb and a .tar.gz of them.
include(GNUInstallDirs)

set(MOFUTAMA_APP_ID "jp.mofutama.Mofutama")
# A stand-in until the game has a home page of its own.
set(MOFUTAMA_HOMEPAGE "https://mofutama.example" CACHE STRING "Home page named in the AppStream data; its screenshots/room.png is the store's screenshot")
set(MOFUTAMA_RELEASE_DATE "2026-12-23")

# --version says this.
target_compile_definitions(mofutama PRIVATE MOFUTAMA_VERSION="${PROJECT_VERSION}")

# The binary finds its assets relative to itself (../share/mofutama/assets).
install(TARGETS mofutama RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})

# Everything the build renders or generates lands in <build>/assets as the
# other parts of the build grow; the folder is installed whole so that new
# pictures, armatures and sounds need no edit here.
install(DIRECTORY ${CMAKE_BINARY_DIR}/assets/ DESTINATION ${CMAKE_INSTALL_DATADIR}/mofutama/assets OPTIONAL)
install(FILES ${CMAKE_SOURCE_DIR}/assets/manifest.json DESTINATION ${CMAKE_INSTALL_DATADIR}/mofutama/assets)

install(FILES ${CMAKE_SOURCE_DIR}/desktop/${MOFUTAMA_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
configure_file(${CMAKE_SOURCE_DIR}/desktop/${MOFUTAMA_APP_ID}.metainfo.xml.in
               ${CMAKE_BINARY_DIR}/desktop/${MOFUTAMA_APP_ID}.metainfo.xml @ONLY)
install(FILES ${CMAKE_BINARY_DIR}/desktop/${MOFUTAMA_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

# Icons: the art renders the game's icon into <build>/icons/hicolor at the
# usual sizes; its source is the scalable one.
if(EXISTS ${CMAKE_SOURCE_DIR}/assets/icon/mofutama.svg)
  install(FILES ${CMAKE_SOURCE_DIR}/assets/icon/mofutama.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
endif()
install(DIRECTORY ${CMAKE_BINARY_DIR}/icons/hicolor/ DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor OPTIONAL)

# Packages.
set(CPACK_PACKAGE_NAME mofutama)
set(CPACK_PACKAGE_VENDOR "The Mofutama developers")
set(CPACK_PACKAGE_CONTACT "The Mofutama developers <games@mofutama.example>")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "idle cat game: niboshi, tricks and an observation diary")
# No semicolons in here: CMake would take them for list separators.
string(CONCAT CPACK_PACKAGE_DESCRIPTION
    "Mofutama (もふたま) is an idle game about one cat in a room. Niboshi pile up\n"
    "with real time, also while the game is closed. A tap on the floor puts one\n"
    "out and the cat walks over to eat it. A well fed cat transforms and performs\n"
    "one of 28 tricks under five boxes that the player drags away, and every trick\n"
    "is recorded in an observation diary.")
set(CPACK_PACKAGE_HOMEPAGE_URL ${MOFUTAMA_HOMEPAGE})
set(CPACK_STRIP_FILES ON)
set(CPACK_GENERATOR "DEB;TGZ")
set(CPACK_PACKAGE_FILE_NAME "mofutama-${PROJECT_VERSION}-${CMAKE_SYSTEM_PROCESSOR}")

set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
# Libraries from what the binary links; the fonts and the image loader's
# plug-ins are found at run time, so they are named here.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-noto-cjk | fonts-ipafont-gothic | fonts-takao-gothic")
include(CPack)

if(MOFUTAMA_BUILD_TESTS)
  enable_testing()
  add_test(NAME install/destdir_install_runs_and_validates
    COMMAND sh ${CMAKE_SOURCE_DIR}/tests/install/install_test.sh ${CMAKE_COMMAND} ${CMAKE_BINARY_DIR}
            ${CMAKE_SOURCE_DIR}/tests/install/title_sizes_from_the_manifest.txt ${MOFUTAMA_APP_ID})
  set_tests_properties(install/destdir_install_runs_and_validates PROPERTIES TIMEOUT 120)
endif()
