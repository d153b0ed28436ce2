# Message catalogues. The tr() texts of the sources are extracted into the template
# lorvex.pot (in the build folder); each data/locale/<code>/LC_MESSAGES/lorvex.po is
# compiled into bin/locale/<code>/LC_MESSAGES/lorvex.mo, where the program reads it.
# "cmake --build <dir> --target lorvex_update_po" merges new texts into the .po files.

find_program(LORVEX_XGETTEXT xgettext)
find_program(LORVEX_MSGFMT msgfmt)
find_program(LORVEX_MSGMERGE msgmerge)

if(NOT LORVEX_MSGFMT OR NOT LORVEX_XGETTEXT)
  message(WARNING "gettext tools not found: the program runs untranslated")
  return()
endif()

file(GLOB_RECURSE LORVEX_TR_SOURCES CONFIGURE_DEPENDS
  RELATIVE ${PROJECT_SOURCE_DIR}
  ${PROJECT_SOURCE_DIR}/src/*.cpp ${PROJECT_SOURCE_DIR}/src/*.h)
list(SORT LORVEX_TR_SOURCES)
list(TRANSFORM LORVEX_TR_SOURCES PREPEND ${PROJECT_SOURCE_DIR}/ OUTPUT_VARIABLE LORVEX_TR_DEPENDS)
set(LORVEX_POT ${CMAKE_BINARY_DIR}/lorvex.pot)
add_custom_command(OUTPUT ${LORVEX_POT}
  COMMAND ${LORVEX_XGETTEXT} --language=C++ --from-code=UTF-8 -k --keyword=tr:1
          --keyword=QT_TR_NOOP:1 --keyword=QT_TRANSLATE_NOOP:2 --add-location=file --sort-by-file
          --package-name=Lorvex --package-version=${PROJECT_VERSION}
          --output=${LORVEX_POT} ${LORVEX_TR_SOURCES}
  WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
  DEPENDS ${LORVEX_TR_DEPENDS}
  COMMENT "Extracting translatable texts into lorvex.pot"
  VERBATIM)

file(GLOB LORVEX_PO_FILES CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/locale/*/LC_MESSAGES/lorvex.po)
set(LORVEX_MO_FILES "")
set(LORVEX_MERGE_COMMANDS "")
foreach(po IN LISTS LORVEX_PO_FILES)
  file(RELATIVE_PATH rel ${CMAKE_CURRENT_SOURCE_DIR} ${po})
  string(REGEX REPLACE "\\.po$" ".mo" rel ${rel})
  set(mo ${CMAKE_RUNTIME_OUTPUT_DIRECTORY}/${rel})
  get_filename_component(modir ${mo} DIRECTORY)
  add_custom_command(OUTPUT ${mo}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${modir}
    COMMAND ${LORVEX_MSGFMT} --check-format --output-file=${mo} ${po}
    DEPENDS ${po}
    COMMENT "Compiling ${rel}"
    VERBATIM)
  list(APPEND LORVEX_MO_FILES ${mo})
  get_filename_component(modest ${rel} DIRECTORY)
  install(FILES ${mo} DESTINATION share/lorvex/${modest})
  if(LORVEX_MSGMERGE)
    list(APPEND LORVEX_MERGE_COMMANDS
      COMMAND ${LORVEX_MSGMERGE} --quiet --update --backup=none --no-fuzzy-matching ${po} ${LORVEX_POT})
  endif()
endforeach()

add_custom_target(lorvex_translations ALL DEPENDS ${LORVEX_POT} ${LORVEX_MO_FILES})
if(LORVEX_MERGE_COMMANDS)
  add_custom_target(lorvex_update_po ${LORVEX_MERGE_COMMANDS} DEPENDS ${LORVEX_POT} VERBATIM)
endif()
