# The program's folders as libraries, one a folder, each standing on the folders it names:
#
#   joint6dof_layer(NAME [USES FOLDER ...])
#
# builds the sources of folder NAME/ into the static library joint6dof_NAME (an interface library
# where the folder holds headers alone) on the libraries of the folders it uses. A file of NAME/
# may include the headers of its own folder and of the folders below it (those it uses, and what
# they use in turn), and no other folder's: the build checks every file's includes before it
# compiles a line (cmake/CheckLayers.cmake) and stops at the includes against the direction.
#
# joint6dof_layers_done() adds the check and the library joint6dof_core, all of them together,
# which the program, the tests and the tools link.

set(JOINT6DOF_LAYERS "")

function(joint6dof_layer name)
  cmake_parse_arguments(PARSE_ARGV 1 layer "" "" "USES")
  file(GLOB sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/${name}/*.cpp)
  list(REMOVE_ITEM sources ${PROJECT_SOURCE_DIR}/app/main.cpp)
  set(target joint6dof_${name})
  set(below "")
  foreach(used ${layer_USES})
    list(APPEND below ${used} ${JOINT6DOF_LAYER_${used}_BELOW})
  endforeach()
  list(REMOVE_DUPLICATES below)
  set(JOINT6DOF_LAYER_${name}_BELOW ${below} CACHE INTERNAL "")
  if(sources)
    add_library(${target} STATIC ${sources})
    target_compile_options(${target} PRIVATE ${JOINT6DOF_WARNINGS})
    set(scope PUBLIC)
  else()
    add_library(${target} INTERFACE)
    set(scope INTERFACE)
  endif()
  target_include_directories(${target} ${scope} ${PROJECT_SOURCE_DIR})
  target_include_directories(${target} SYSTEM ${scope} ${JOINT6DOF_BULLET_INCLUDE})
  target_link_libraries(${target} ${scope} BulletDynamics BulletCollision LinearMath)
  foreach(used ${layer_USES})
    target_link_libraries(${target} ${scope} joint6dof_${used})
  endforeach()
  # The rule the check reads: the folder, then the folders it may include.
  string(REPLACE ";" "," below_list "${below}")
  set(JOINT6DOF_LAYERS ${JOINT6DOF_LAYERS} "${name}=${below_list}" PARENT_SCOPE)
endfunction()

function(joint6dof_layers_done)
  set(stamp ${PROJECT_BINARY_DIR}/layers.checked)
  set(inputs "")
  foreach(layer ${JOINT6DOF_LAYERS})
    string(REGEX MATCH "^[^=]*" name "${layer}")
    file(GLOB files CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/${name}/*.cpp
      ${PROJECT_SOURCE_DIR}/${name}/*.h)
    list(APPEND inputs ${files})
  endforeach()
  string(REPLACE ";" "|" rules "${JOINT6DOF_LAYERS}")
  add_custom_command(OUTPUT ${stamp}
    COMMAND ${CMAKE_COMMAND} -DROOT=${PROJECT_SOURCE_DIR} "-DRULES=${rules}" -DSTAMP=${stamp}
      -P ${PROJECT_SOURCE_DIR}/cmake/CheckLayers.cmake
    DEPENDS ${inputs} ${PROJECT_SOURCE_DIR}/cmake/CheckLayers.cmake
    COMMENT "Checking that every folder includes only the folders below it"
    VERBATIM)
  add_custom_target(joint6dof_layers DEPENDS ${stamp})
  add_library(joint6dof_core INTERFACE)
  foreach(layer ${JOINT6DOF_LAYERS})
    string(REGEX MATCH "^[^=]*" name "${layer}")
    if(TARGET joint6dof_${name})
      get_target_property(type joint6dof_${name} TYPE)
      if(NOT type STREQUAL "INTERFACE_LIBRARY")
        add_dependencies(joint6dof_${name} joint6dof_layers)
      endif()
      target_link_libraries(joint6dof_core INTERFACE joint6dof_${name})
    endif()
  endforeach()
endfunction()
