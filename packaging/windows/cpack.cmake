# Windows: a 64-bit NSIS installer and a portable zip of the program folder, as
# build/windows/fraction-drill-<version>-win64.exe and .zip:
#   cmake --build --preset windows --target package
set(CPACK_GENERATOR NSIS ZIP)
# The packages are made as part of the build (fd-windows-packages), after the
# program: installing must not build everything again, or CPack would run itself.
set(CMAKE_SKIP_INSTALL_ALL_DEPENDENCY TRUE)
set(CPACK_PACKAGE_FILE_NAME "${FD_WINDOWS_PACKAGE}")
set(CPACK_OUTPUT_FILE_PREFIX "${CMAKE_BINARY_DIR}")
set(CPACK_PACKAGING_INSTALL_PREFIX "")
set(CPACK_PRE_BUILD_SCRIPTS "")
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGE_INSTALL_DIRECTORY "fraction-drill")
set(CPACK_PACKAGE_INSTALL_REGISTRY_KEY "fraction-drill")
set(CPACK_PACKAGE_EXECUTABLES "fraction-drill;Дроби")
set(CPACK_NSIS_EXECUTABLES_DIRECTORY ".")
# Beside «Дроби», the editor and the teacher's window of the pupils' results
# (the folder it showed last): the same exe with --edit and --results. NSIS
# takes these lines as they stand; CPack's configuration file halves the
# backslashes once more.
set(CPACK_NSIS_CREATE_ICONS_EXTRA "
  CreateShortCut '$SMPROGRAMS\\\\$STARTMENU_FOLDER\\\\Редактор уроков.lnk' '$INSTDIR\\\\fraction-drill.exe' '--edit' '$INSTDIR\\\\fraction-drill.exe' 0
  CreateShortCut '$SMPROGRAMS\\\\$STARTMENU_FOLDER\\\\Результаты учеников.lnk' '$INSTDIR\\\\fraction-drill.exe' '--results' '$INSTDIR\\\\fraction-drill.exe' 0")
set(CPACK_NSIS_DELETE_ICONS_EXTRA "
  Delete '$SMPROGRAMS\\\\$MUI_TEMP\\\\Редактор уроков.lnk'
  Delete '$SMPROGRAMS\\\\$MUI_TEMP\\\\Результаты учеников.lnk'")
# «Дроби» in the Open with list of .toml files, through a ProgID of our own in
# OpenWithProgids: TOML is other programs' format too, so the default stays as
# it was. SHCTX is HKLM for an install for all users, HKCU for one user's.
set(fd_progid "Software\\\\Classes\\\\fraction-drill.lesson")
set(fd_exe "$INSTDIR\\\\fraction-drill.exe")
set(CPACK_NSIS_EXTRA_INSTALL_COMMANDS "
  WriteRegStr SHCTX '${fd_progid}' '' 'Урок программы «Дроби»'
  WriteRegStr SHCTX '${fd_progid}\\\\DefaultIcon' '' '${fd_exe},0'
  WriteRegStr SHCTX '${fd_progid}\\\\shell\\\\open\\\\command' '' '\\\"${fd_exe}\\\" \\\"%1\\\"'
  WriteRegStr SHCTX '${fd_progid}\\\\shell\\\\edit' '' 'Редактор уроков'
  WriteRegStr SHCTX '${fd_progid}\\\\shell\\\\edit\\\\command' '' '\\\"${fd_exe}\\\" --edit \\\"%1\\\"'
  WriteRegStr SHCTX 'Software\\\\Classes\\\\.toml\\\\OpenWithProgids' 'fraction-drill.lesson' ''
  System::Call 'shell32::SHChangeNotify(i 0x08000000, i 0, p 0, p 0)'")
set(CPACK_NSIS_EXTRA_UNINSTALL_COMMANDS "
  DeleteRegValue SHCTX 'Software\\\\Classes\\\\.toml\\\\OpenWithProgids' 'fraction-drill.lesson'
  DeleteRegKey /ifempty SHCTX 'Software\\\\Classes\\\\.toml\\\\OpenWithProgids'
  DeleteRegKey /ifempty SHCTX 'Software\\\\Classes\\\\.toml'
  DeleteRegKey SHCTX '${fd_progid}'
  System::Call 'shell32::SHChangeNotify(i 0x08000000, i 0, p 0, p 0)'") # the exe lies at the top of the folder, beside its DLLs
set(CPACK_NSIS_PACKAGE_NAME "Дроби")
set(CPACK_NSIS_DISPLAY_NAME "Дроби ${PROJECT_VERSION}")
set(CPACK_NSIS_INSTALL_ROOT "$PROGRAMFILES64")
set(CPACK_NSIS_INSTALLED_ICON_NAME "fraction-drill.exe")
set(CPACK_NSIS_MUI_ICON "${PROJECT_SOURCE_DIR}/packaging/windows/fraction-drill.ico")
set(CPACK_NSIS_MUI_UNIICON "${PROJECT_SOURCE_DIR}/packaging/windows/fraction-drill.ico")
set(CPACK_NSIS_MANIFEST_DPI_AWARE ON)
set(CPACK_NSIS_COMPRESSOR "/SOLID lzma")

# CMake's own installer script, with three changes: a 64-bit Unicode installer
# (the default x86 stub needs 32-bit Windows parts); it runs with the rights it
# is started with, so a teacher without administrator rights can install; and
# such an install goes to their own programs folder, not their documents. Run as
# administrator, the script installs for every user, as before.
set(fd_template "${CMAKE_ROOT}/Modules/Internal/CPack/NSIS.template.in")
file(READ "${fd_template}" fd_nsis)
foreach(change IN ITEMS
    "RequestExecutionLevel admin|RequestExecutionLevel user"
    "StrCpy $INSTDIR \"$DOCUMENTS\\@CPACK_PACKAGE_INSTALL_DIRECTORY@\"|StrCpy $INSTDIR \"$LOCALAPPDATA\\Programs\\@CPACK_PACKAGE_INSTALL_DIRECTORY@\""
    "!include \"MUI.nsh\"|Target amd64-unicode\n  !include \"MUI.nsh\"")
  string(REPLACE "|" ";" change "${change}")
  list(GET change 0 from)
  list(GET change 1 to)
  string(FIND "${fd_nsis}" "${from}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "${fd_template} has no '${from}': this CMake's installer script differs from the one "
                        "packaging/windows/cpack.cmake changes.")
  endif()
  string(REPLACE "${from}" "${to}" fd_nsis "${fd_nsis}")
endforeach()
file(WRITE "${CMAKE_BINARY_DIR}/nsis/NSIS.template.in" "${fd_nsis}")
list(PREPEND CMAKE_MODULE_PATH "${CMAKE_BINARY_DIR}/nsis")
