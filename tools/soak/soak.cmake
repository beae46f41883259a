# The soak: a driver that feeds the running program seeded random X input, and a checker that
# reads back the world dumps it collected (see scripts/soak).
find_package(X11 REQUIRED)
if(NOT X11_XTest_FOUND)
  message(FATAL_ERROR "The soak needs the XTEST extension's headers (libxtst-dev)")
endif()

add_executable(soak_driver
  ${PROJECT_SOURCE_DIR}/tools/soak/SoakDriver.cpp
  ${PROJECT_SOURCE_DIR}/tools/soak/XInput.cpp
  ${PROJECT_SOURCE_DIR}/tools/soak/ProgramWatch.cpp)
target_include_directories(soak_driver PRIVATE ${PROJECT_SOURCE_DIR})
target_link_libraries(soak_driver PRIVATE X11::X11 X11::Xtst)
target_compile_options(soak_driver PRIVATE ${JOINT6DOF_WARNINGS})

add_executable(soak_check ${PROJECT_SOURCE_DIR}/tools/soak/DumpCheck.cpp
  ${PROJECT_SOURCE_DIR}/tests/support/DumpReader.cpp)
target_include_directories(soak_check PRIVATE ${PROJECT_SOURCE_DIR})
target_include_directories(soak_check SYSTEM PRIVATE ${JOINT6DOF_BULLET_INCLUDE})
target_link_libraries(soak_check PRIVATE BulletWorldImporter BulletFileLoader BulletDynamics
  BulletCollision LinearMath)
target_compile_options(soak_check PRIVATE ${JOINT6DOF_WARNINGS})
