# What `cmake --install` and the Debian package put on the machine: the program, its menu entry
# and icons, the README and the licence. The icons are cut at build time from the program's start
# view in docs/start.png (tools/icon_image.cpp).
find_package(PNG REQUIRED)

add_executable(icon_image ${PROJECT_SOURCE_DIR}/tools/icon_image.cpp)
target_link_libraries(icon_image PRIVATE PNG::PNG)
target_compile_options(icon_image PRIVATE ${JOINT6DOF_WARNINGS})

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

install(TARGETS joint6dof RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${PROJECT_SOURCE_DIR}/share/joint6dof.desktop
  DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${PROJECT_SOURCE_DIR}/README.md DESTINATION ${CMAKE_INSTALL_DOCDIR})
# Debian's name for a package's licence.
install(FILES ${PROJECT_SOURCE_DIR}/LICENSE DESTINATION ${CMAKE_INSTALL_DOCDIR} RENAME copyright)

# `cpack -G DEB` in the build folder: a package for /usr whose dependencies dpkg-shlibdeps reads
# from the libraries the program links.
set(CPACK_PACKAGE_NAME joint6dof)
set(CPACK_PACKAGE_VENDOR "The joint6dof developers")
set(CPACK_PACKAGE_CONTACT "The joint6dof developers")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${PROJECT_DESCRIPTION}")
set(CPACK_PACKAGE_DESCRIPTION
  "An OpenGL window shows a physics world with a ground, a flight of stairs and a bench, and\
 humanoid figures of eleven capsules joined by ten six-degree-of-freedom joints. The joints are\
 servos: keyframed animations (walk, sit down, stand up, jump, gym, climb stairs) move their\
 limits and motors. The keyboard drives the figures and the camera, the mouse grabs bodies and\
 shoots boxes.")
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_RESOURCE_FILE_README ${PROJECT_SOURCE_DIR}/README.md)
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION science)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
include(CPack)
