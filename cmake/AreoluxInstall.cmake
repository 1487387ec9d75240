# Installing the programs. Every program a user runs calls areolux_install_program(), which
# installs it into bin/, writes its manual page from its --help at build time (help2man) and,
# for a desktop application, installs its desktop entry, icon and AppStream metadata from
# desktop/. Programs used only while building (the asset generators) call
# areolux_command_line_program() instead. Both register the program with the test of the
# command-line convention (tests/programs).

find_program(AREOLUX_HELP2MAN help2man)
find_program(AREOLUX_GZIP gzip)
if(NOT AREOLUX_HELP2MAN OR NOT AREOLUX_GZIP)
  message(FATAL_ERROR "help2man and gzip are needed for the manual pages; ./run setup installs them")
endif()

set(AREOLUX_DESKTOP_SOURCE_DIR ${CMAKE_SOURCE_DIR}/desktop)
set(AREOLUX_MANUAL_DIR ${CMAKE_BINARY_DIR}/man/man1)

# areolux_command_line_program(TARGET): TARGET follows the command-line convention (--help,
# --version, a bad command line gives one line and exit status 2).
function(areolux_command_line_program target)
  set_property(GLOBAL APPEND PROPERTY AREOLUX_PROGRAMS ${target})
endfunction()

# areolux_install_program(TARGET DESCRIPTION "what it does, lower case" [DESKTOP_ID ID])
#   TARGET goes to bin/ and its manual page to share/man/man1/TARGET.1.gz, titled
#   "TARGET - DESCRIPTION". With DESKTOP_ID, desktop/ID.desktop goes to share/applications,
#   desktop/ID.svg to the hicolor icon theme and desktop/ID.metainfo.xml to share/metainfo.
function(areolux_install_program target)
  cmake_parse_arguments(ARG "" "DESCRIPTION;DESKTOP_ID" "" ${ARGN})
  if(NOT ARG_DESCRIPTION)
    message(FATAL_ERROR "areolux_install_program(${target}) needs a DESCRIPTION for its manual page")
  endif()
  areolux_command_line_program(${target})
  set_property(GLOBAL APPEND PROPERTY AREOLUX_INSTALLED_PROGRAMS ${target})
  install(TARGETS ${target} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})

  # The program answers --help and --version without a display; leak checks of sanitizer
  # builds belong to the tests, not to this build step.
  set(page ${AREOLUX_MANUAL_DIR}/${target}.1)
  add_custom_command(OUTPUT ${page}.gz
    COMMAND ${CMAKE_COMMAND} -E make_directory ${AREOLUX_MANUAL_DIR}
    COMMAND ${CMAKE_COMMAND} -E env ASAN_OPTIONS=detect_leaks=0 QT_QPA_PLATFORM=offscreen
            ${AREOLUX_HELP2MAN} --no-info --section=1 --name=${ARG_DESCRIPTION}
            --output=${page} $<TARGET_FILE:${target}>
    COMMAND ${AREOLUX_GZIP} -9nf ${page}
    DEPENDS ${target}
    COMMENT "Writing the manual page of ${target}"
    VERBATIM)
  add_custom_target(${target}_manual_page ALL DEPENDS ${page}.gz)
  install(FILES ${page}.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)

  if(ARG_DESKTOP_ID)
    set(id ${ARG_DESKTOP_ID})
    foreach(file ${id}.desktop ${id}.svg ${id}.metainfo.xml)
      if(NOT EXISTS ${AREOLUX_DESKTOP_SOURCE_DIR}/${file})
        message(FATAL_ERROR "areolux_install_program(${target}): desktop/${file} is missing")
      endif()
    endforeach()
    install(FILES ${AREOLUX_DESKTOP_SOURCE_DIR}/${id}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
    install(FILES ${AREOLUX_DESKTOP_SOURCE_DIR}/${id}.svg
            DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
    install(FILES ${AREOLUX_DESKTOP_SOURCE_DIR}/${id}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
  endif()
endfunction()
