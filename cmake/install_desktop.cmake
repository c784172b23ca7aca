# Installs the desktop's entry for the editor (component "desktop"), which names the installed program by its
# full path: the prefix is known only now (cmake --install --prefix). QUARNEL_DESKTOP_DIR (the entry's
# template) and QUARNEL_DESKTOP_WORK (a folder of the build tree) are set before this script runs.
# An install in place brings the desktop's caches of file types, entries and icons up to date; a package
# (DESTDIR) leaves that to the system's own triggers.
set(exec "${CMAKE_INSTALL_PREFIX}/bin/Quarnel")
if(NOT exec MATCHES "^[A-Za-z0-9/._+-]+$")
    # Quoted as the entry's Exec key wants it: the string escapes first, then the argument's.
    string(REPLACE [[\]] [[\\\\]] exec "${exec}")
    foreach(c [["]] [[`]] [[$]])
        set(escaped [[\\]])
        string(APPEND escaped "${c}")
        string(REPLACE "${c}" "${escaped}" exec "${exec}")
    endforeach()
    set(exec "\"${exec}\"")
endif()
string(REPLACE "%" "%%" exec "${exec}")
file(READ "${QUARNEL_DESKTOP_DIR}/quarnel.desktop.in" entry)
string(REPLACE "@QUARNEL_EXEC@" "${exec}" entry "${entry}")
file(WRITE "${QUARNEL_DESKTOP_WORK}/quarnel.desktop" "${entry}")
file(INSTALL DESTINATION "${CMAKE_INSTALL_PREFIX}/share/applications" TYPE FILE
     FILES "${QUARNEL_DESKTOP_WORK}/quarnel.desktop")

if(NOT "$ENV{DESTDIR}" STREQUAL "")
    return()
endif()
set(share "${CMAKE_INSTALL_PREFIX}/share")
find_program(UPDATE_MIME update-mime-database)
find_program(UPDATE_DESKTOP update-desktop-database)
find_program(UPDATE_ICONS gtk-update-icon-cache)
if(UPDATE_MIME)
    execute_process(COMMAND "${UPDATE_MIME}" "${share}/mime" OUTPUT_QUIET)
endif()
if(UPDATE_DESKTOP)
    execute_process(COMMAND "${UPDATE_DESKTOP}" -q "${share}/applications" OUTPUT_QUIET)
endif()
if(UPDATE_ICONS AND EXISTS "${share}/icons/hicolor/index.theme")
    execute_process(COMMAND "${UPDATE_ICONS}" -q -t "${share}/icons/hicolor")
endif()
