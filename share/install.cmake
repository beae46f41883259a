# What `cmake --install` and the Debian package put on the machine: the program, its manual page,
# its menu entry, icons and AppStream metadata, the README, the changelog, the licence and
# lintian's override. The icons are cut at build time from the program's start view in
# docs/start.png
# (tools/icon_image.cpp: the icon_image program, tools/CMakeLists.txt), the manual page is written from the program's --help by help2man.
# What the program is, in one line: the package's synopsis and the manual page's name line.
set(JOINT6DOF_SUMMARY "Bullet Physics demonstration of humanoid figures driven by servo joints")

# The standing figure and its shadow: the 256 x 256 pixels at (192, 137), at each of the sizes
# menus and docks ask the icon theme for.
set(JOINT6DOF_ICON_SIZES 48 64 128 256)
set(JOINT6DOF_ICONS)
foreach(size ${JOINT6DOF_ICON_SIZES})
  set(icon ${PROJECT_BINARY_DIR}/generated/icons/${size}x${size}/joint6dof.png)
  add_custom_command(
    OUTPUT ${icon}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${PROJECT_BINARY_DIR}/generated/icons/${size}x${size}
    COMMAND icon_image ${PROJECT_SOURCE_DIR}/docs/start.png ${icon} 192 137 256 ${size}
    DEPENDS icon_image ${PROJECT_SOURCE_DIR}/docs/start.png
    COMMENT "Cutting the ${size} x ${size} icon from docs/start.png"
    VERBATIM)
  list(APPEND JOINT6DOF_ICONS ${icon})
  install(FILES ${icon} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
endforeach()
add_custom_target(icon ALL DEPENDS ${JOINT6DOF_ICONS})

# Debian keeps a package's changelog compressed, without a name or time stamp in the gzip header.
find_program(JOINT6DOF_GZIP gzip)
if(NOT JOINT6DOF_GZIP)
  message(FATAL_ERROR "gzip is needed to build the changelog and the manual page")
endif()
set(JOINT6DOF_CHANGELOG ${PROJECT_BINARY_DIR}/generated/changelog.gz)
add_custom_command(
  OUTPUT ${JOINT6DOF_CHANGELOG}
  COMMAND ${CMAKE_COMMAND} -E copy ${PROJECT_SOURCE_DIR}/share/changelog
    ${PROJECT_BINARY_DIR}/generated/changelog
  COMMAND ${JOINT6DOF_GZIP} -9nf ${PROJECT_BINARY_DIR}/generated/changelog
  DEPENDS ${PROJECT_SOURCE_DIR}/share/changelog
  COMMENT "Compressing the changelog"
  VERBATIM)
add_custom_target(changelog ALL DEPENDS ${JOINT6DOF_CHANGELOG})

# The manual page is the program's own --help and --version, as help2man lays them out.
find_program(JOINT6DOF_HELP2MAN help2man)
if(NOT JOINT6DOF_HELP2MAN)
  message(FATAL_ERROR "help2man is needed to build the manual page (scripts/deps installs it)")
endif()
set(JOINT6DOF_MANUAL ${PROJECT_BINARY_DIR}/generated/joint6dof.1.gz)
add_custom_command(
  OUTPUT ${JOINT6DOF_MANUAL}
  COMMAND ${JOINT6DOF_HELP2MAN} --no-info --section=1
    "--name=${JOINT6DOF_SUMMARY}"
    --output=${PROJECT_BINARY_DIR}/generated/joint6dof.1 $<TARGET_FILE:joint6dof>
  COMMAND ${JOINT6DOF_GZIP} -9nf ${PROJECT_BINARY_DIR}/generated/joint6dof.1
  DEPENDS joint6dof
  COMMENT "Writing the manual page from joint6dof --help"
  VERBATIM)
add_custom_target(manual ALL DEPENDS ${JOINT6DOF_MANUAL})

install(TARGETS joint6dof RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# Stripped (`cmake --install --strip`, and the package through CPACK_STRIP_FILES), the program
# loses what Debian's dh_strip takes away besides the symbols: the .comment and .note sections.
# The build id has a note section of its own and stays.
install(CODE "
  if(CMAKE_INSTALL_DO_STRIP)
    execute_process(COMMAND \"${CMAKE_STRIP}\" --strip-unneeded --remove-section=.comment
      --remove-section=.note
      \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/joint6dof\"
      RESULT_VARIABLE joint6dof_stripped)
    if(NOT joint6dof_stripped EQUAL 0)
      message(FATAL_ERROR \"${CMAKE_STRIP} failed on joint6dof: \${joint6dof_stripped}\")
    endif()
  endif()")
install(FILES ${JOINT6DOF_MANUAL} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${PROJECT_SOURCE_DIR}/share/joint6dof.desktop
  DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
# What software centres show of the program; it names the menu entry as its launcher.
install(FILES ${PROJECT_SOURCE_DIR}/share/joint6dof.metainfo.xml
  DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${PROJECT_SOURCE_DIR}/README.md ${JOINT6DOF_CHANGELOG}
  DESTINATION ${CMAKE_INSTALL_DOCDIR})
# Debian's name for a package's licence: the program's, then the notice of Dear ImGui, which the
# program links statically.
file(READ ${PROJECT_SOURCE_DIR}/LICENSE JOINT6DOF_LICENSE_TEXT)
file(READ ${PROJECT_SOURCE_DIR}/share/imgui-notice.txt JOINT6DOF_IMGUI_NOTICE)
set(JOINT6DOF_COPYRIGHT ${PROJECT_BINARY_DIR}/copyright)
file(WRITE ${JOINT6DOF_COPYRIGHT}.new "${JOINT6DOF_LICENSE_TEXT}${JOINT6DOF_IMGUI_NOTICE}")
file(COPY_FILE ${JOINT6DOF_COPYRIGHT}.new ${JOINT6DOF_COPYRIGHT} ONLY_IF_DIFFERENT)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/LICENSE
  ${PROJECT_SOURCE_DIR}/share/imgui-notice.txt)
install(FILES ${JOINT6DOF_COPYRIGHT} DESTINATION ${CMAKE_INSTALL_DOCDIR})
# The window's title is the program's own name and keeps its spelling; lintian's spelling check
# is told so.
install(FILES ${PROJECT_SOURCE_DIR}/share/joint6dof.lintian-overrides
  DESTINATION ${CMAKE_INSTALL_DATADIR}/lintian/overrides RENAME joint6dof)

# `cpack -G DEB` in the build folder: a package for /usr whose dependencies dpkg-shlibdeps reads
# from the libraries the program links.
set(CPACK_PACKAGE_NAME joint6dof)
set(CPACK_PACKAGE_VENDOR "The joint6dof developers")
# The project has no mail address to give. lintian reports that twice, as errors: the Maintainer
# field (malformed-contact) and the trailer line of share/changelog, whose address is empty
# (bogus-mail-host-in-debian-changelog). tests/package/check allows these two and nothing else.
set(CPACK_PACKAGE_CONTACT "The joint6dof developers")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${JOINT6DOF_SUMMARY}")
# The long description in lines that fit an 80 column terminal.
string(CONCAT CPACK_PACKAGE_DESCRIPTION
  "An OpenGL window shows a physics world with a ground, a flight of stairs and\n"
  "a bench, and humanoid figures of eleven capsules joined by ten\n"
  "six-degree-of-freedom joints. The joints are servos: keyframed animations\n"
  "(walk, sit down, stand up, jump, gym, climb stairs) move their limits and\n"
  "motors. The keyboard drives the figures and the camera, the mouse grabs\n"
  "bodies and shoots boxes.")
set(CPACK_RESOURCE_FILE_LICENSE ${JOINT6DOF_COPYRIGHT})
set(CPACK_RESOURCE_FILE_README ${PROJECT_SOURCE_DIR}/README.md)
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION science)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
include(CPack)
