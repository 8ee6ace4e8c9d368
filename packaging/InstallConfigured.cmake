# Run by "cmake --install" and by CPack: writes JOV_TEMPLATE with the folders of this
# installation, the prefix the install is given (/usr for the packages), and installs it as
# JOV_NAME into the folder JOV_FOLDER names. Within a /usr installation the system's settings and
# units go to /etc and /lib, as GNUInstallDirs and Debian have them; under any other prefix to
# etc/ and lib/ of the prefix, so that an install into a folder stays inside it.
if(CMAKE_INSTALL_PREFIX STREQUAL "/usr")
    set(JOV_SYSCONFDIR /etc)
    set(JOV_UNITDIR /lib/systemd/system)
else()
    set(JOV_SYSCONFDIR ${CMAKE_INSTALL_PREFIX}/etc)
    set(JOV_UNITDIR ${CMAKE_INSTALL_PREFIX}/lib/systemd/system)
endif()
set(JOV_BINDIR ${CMAKE_INSTALL_PREFIX}/${JOV_RELATIVE_BINDIR})
set(JOV_SBINDIR ${CMAKE_INSTALL_PREFIX}/${JOV_RELATIVE_SBINDIR})
set(JOV_CONFIGDIR ${JOV_SYSCONFDIR}/jov)
set(JOV_APPLICATIONSDIR ${CMAKE_INSTALL_PREFIX}/${JOV_RELATIVE_DATADIR}/applications)

set(written ${JOV_WORK_FOLDER}/${JOV_NAME})
configure_file(${JOV_TEMPLATE} ${written} @ONLY)
file(INSTALL ${written} DESTINATION ${${JOV_FOLDER}} FILE_PERMISSIONS OWNER_READ OWNER_WRITE
    GROUP_READ WORLD_READ)
