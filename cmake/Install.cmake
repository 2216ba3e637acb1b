# Installing like a desktop game (docs/installing.md): the game and the level
# authoring tools, the read-only data under <datadir>/brimtide, the desktop
# entry, the icons, the AppStream metadata and the man pages; and the Debian
# package that `cpack -G DEB` builds from the same rules.
#
# The relative place of the data folder from the program folders is compiled
# into the engine (InstallPaths), so the installed game finds its data beside
# its prefix wherever the prefix is.

include(GNUInstallDirs)

# Debian keeps games in /usr/games; a prefix of one's own may prefer bin.
set(BRIMTIDE_INSTALL_GAMESDIR "games" CACHE STRING "Folder below the prefix for the game's binary")
set(BRIMTIDE_INSTALL_DATADIR "${CMAKE_INSTALL_DATADIR}/brimtide")
set(BRIMTIDE_APP_ID "io.github.brimtide.Brimtide")
# The tools installed beside the game, each with a man page in section 1.
set(BRIMTIDE_INSTALLED_TOOLS brimtide-level brimtide-pack brimtide-solve)

function(_brimtide_relative out from to)
  cmake_path(ABSOLUTE_PATH from BASE_DIRECTORY "${CMAKE_INSTALL_PREFIX}" NORMALIZE OUTPUT_VARIABLE from_abs)
  cmake_path(ABSOLUTE_PATH to BASE_DIRECTORY "${CMAKE_INSTALL_PREFIX}" NORMALIZE OUTPUT_VARIABLE to_abs)
  file(RELATIVE_PATH rel "${from_abs}" "${to_abs}")
  set(${out} "${rel}" PARENT_SCOPE)
endfunction()
_brimtide_relative(_data_from_games "${BRIMTIDE_INSTALL_GAMESDIR}" "${BRIMTIDE_INSTALL_DATADIR}")
_brimtide_relative(_data_from_bin "${CMAKE_INSTALL_BINDIR}" "${BRIMTIDE_INSTALL_DATADIR}")
target_compile_definitions(engine_resources PRIVATE
  BRIMTIDE_INSTALL_DATA_FROM_GAMES="${_data_from_games}"
  BRIMTIDE_INSTALL_DATA_FROM_BIN="${_data_from_bin}")

install(TARGETS brimtide RUNTIME DESTINATION "${BRIMTIDE_INSTALL_GAMESDIR}")
foreach(tool ${BRIMTIDE_INSTALLED_TOOLS})
  if(TARGET ${tool})
    install(TARGETS ${tool} RUNTIME DESTINATION "${CMAKE_INSTALL_BINDIR}")
  endif()
endforeach()

# assets/Tests holds the engine tests' own templates, not the game's.
install(DIRECTORY "${BRIMTIDE_ASSETS_DIR}/" DESTINATION "${BRIMTIDE_INSTALL_DATADIR}/assets"
  PATTERN "Tests" EXCLUDE)
install(DIRECTORY "${BRIMTIDE_LEVELS_DIR}/" DESTINATION "${BRIMTIDE_INSTALL_DATADIR}/levels"
  FILES_MATCHING PATTERN "*.json")

set(_pkg "${CMAKE_SOURCE_DIR}/packaging")
install(FILES "${_pkg}/${BRIMTIDE_APP_ID}.desktop" DESTINATION "${CMAKE_INSTALL_DATADIR}/applications")
install(FILES "${_pkg}/${BRIMTIDE_APP_ID}.metainfo.xml" DESTINATION "${CMAKE_INSTALL_DATADIR}/metainfo")
install(DIRECTORY "${_pkg}/icons/" DESTINATION "${CMAKE_INSTALL_DATADIR}/icons/hicolor")

# Man pages, compressed as Debian ships them.
find_program(GZIP_EXECUTABLE gzip REQUIRED)
set(_man_pages "${_pkg}/man/brimtide.6")
foreach(tool ${BRIMTIDE_INSTALLED_TOOLS})
  list(APPEND _man_pages "${_pkg}/man/${tool}.1")
endforeach()
set(_man_gz "")
foreach(page ${_man_pages})
  cmake_path(GET page FILENAME name)
  cmake_path(GET page EXTENSION LAST_ONLY section)
  string(SUBSTRING "${section}" 1 -1 section)
  set(gz "${CMAKE_BINARY_DIR}/man/${name}.gz")
  add_custom_command(OUTPUT "${gz}"
    COMMAND ${CMAKE_COMMAND} -E make_directory "${CMAKE_BINARY_DIR}/man"
    COMMAND sh -c "${GZIP_EXECUTABLE} -9nc '${page}' > '${gz}'"
    DEPENDS "${page}" VERBATIM)
  list(APPEND _man_gz "${gz}")
  install(FILES "${gz}" DESTINATION "${CMAKE_INSTALL_MANDIR}/man${section}")
endforeach()
add_custom_target(man_pages ALL DEPENDS ${_man_gz})

# Debian names the folder after the package.
install(FILES "${_pkg}/copyright" DESTINATION "${CMAKE_INSTALL_DATADIR}/doc/brimtide")

# The Debian package: `cpack -G DEB` in the build folder (docs/installing.md).
set(CPACK_PACKAGE_NAME "brimtide")
set(CPACK_PACKAGE_VERSION "${PROJECT_VERSION}")
set(CPACK_PACKAGE_VENDOR "Brimtide")
set(CPACK_PACKAGE_CONTACT "Brimtide maintainers <maintainers@brimtide.invalid>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "physics puzzle game: pour water to carry the duck into the bathtub")
# Debian's extended description in short lines (CPack puts the summary above).
string(JOIN "\n" CPACK_DEBIAN_PACKAGE_DESCRIPTION
  "Hold the mouse button and a nozzle pours water: a stream of small discs"
  "that flows over blocks, ropes, springs, fans, conveyors, portals and saws"
  "and must carry the Duck into the Bathtub. Twenty levels, one to three"
  "stars by how little water was used, and a level editor.")
set(CPACK_PACKAGING_INSTALL_PREFIX "/usr")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION "games")
set(CPACK_DEBIAN_PACKAGE_PRIORITY "optional")
# The libraries the binaries link, found by dpkg-shlibdeps; the font is
# opened through fontconfig at run time, so no library names it.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-wqy-microhei")
set(CPACK_STRIP_FILES ON)
include(CPack)

# The install check from this tree as it is built: cmake --install into a
# throw-away prefix, the file set and the installed game's runs. The package
# half (cpack, dpkg -x) is in the full `bash tools/check-install.sh`.
if(BRIMTIDE_BUILD_TESTS)
  add_test(NAME install.prefix_checks
    COMMAND bash ${CMAKE_SOURCE_DIR}/tools/check-install.sh --tree ${CMAKE_BINARY_DIR} --no-package)
  set_tests_properties(install.prefix_checks PROPERTIES TIMEOUT 600)
endif()
