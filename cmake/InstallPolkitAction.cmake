# Runs at install time, when CMAKE_INSTALL_PREFIX is the prefix of this
# install (cmake --install --prefix), which may differ from the one the
# program was built for (ZELVORN_BUILT_PREFIX): the program and the polkit
# action name the helper's path below the latter.
#
# polkit reads actions from /usr/share/polkit-1/actions only, whatever the
# prefix, so a system-wide install puts the action there; any other install
# leaves it out, and says what it takes.
set(zelvorn_system_install "sudo cmake --install <build folder> --prefix ${ZELVORN_BUILT_PREFIX}")
if(NOT CMAKE_INSTALL_PREFIX STREQUAL ZELVORN_BUILT_PREFIX)
  message(STATUS "Not installing the polkit action: this build looks for its removal helper at "
    "${ZELVORN_REMOVE_HELPER}, not below ${CMAKE_INSTALL_PREFIX}. Removing with administrator rights "
    "needs a system-wide install: ${zelvorn_system_install}")
elseif(CMAKE_INSTALL_PREFIX STREQUAL "/usr" OR CMAKE_INSTALL_PREFIX STREQUAL "/usr/local")
  file(INSTALL "${ZELVORN_POLKIT_ACTION}" DESTINATION "/usr/share/polkit-1/actions")
else()
  message(STATUS "Not installing the polkit action: polkit reads /usr/share/polkit-1/actions only, "
    "which an install below ${CMAKE_INSTALL_PREFIX} does not reach. Build for /usr or /usr/local "
    "(-DCMAKE_INSTALL_PREFIX) and install there to remove with administrator rights.")
endif()
