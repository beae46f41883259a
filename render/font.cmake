# The glyph image is rendered at build time from Debian's DejaVu Sans Mono (fonts-dejavu-core)
# by tools/font_image.cpp (the font_image program, tools/CMakeLists.txt), and compiled into the
# program.

set(JOINT6DOF_FONT_DIR "/usr/share/fonts/truetype/dejavu" CACHE PATH "Folder of DejaVu Sans Mono")
set(JOINT6DOF_FONT_REGULAR "${JOINT6DOF_FONT_DIR}/DejaVuSansMono.ttf")
set(JOINT6DOF_FONT_BOLD "${JOINT6DOF_FONT_DIR}/DejaVuSansMono-Bold.ttf")
set(JOINT6DOF_FONT_SOURCE "${PROJECT_BINARY_DIR}/generated/FontBitmap.cpp")

add_custom_command(
  OUTPUT ${JOINT6DOF_FONT_SOURCE}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${PROJECT_BINARY_DIR}/generated
  COMMAND font_image ${JOINT6DOF_FONT_REGULAR} ${JOINT6DOF_FONT_BOLD} ${JOINT6DOF_FONT_SOURCE}
  DEPENDS font_image ${JOINT6DOF_FONT_REGULAR} ${JOINT6DOF_FONT_BOLD}
  COMMENT "Rendering the glyph image"
  VERBATIM)
target_sources(joint6dof_render PRIVATE ${JOINT6DOF_FONT_SOURCE})
