# Settings shared by every target of our own code.

set(LORVEX_SANITIZER_FLAGS "")
if(LORVEX_SANITIZE)
  set(LORVEX_SANITIZER_FLAGS -fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
elseif(LORVEX_TSAN)
  set(LORVEX_SANITIZER_FLAGS -fsanitize=thread -fno-omit-frame-pointer)
endif()

function(lorvex_defaults target)
  target_compile_features(${target} PUBLIC cxx_std_20)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Werror)
  target_compile_definitions(${target} PRIVATE
    QT_NO_CAST_TO_ASCII
    QT_NO_URL_CAST_FROM_STRING
    QT_NO_NARROWING_CONVERSIONS_IN_CONNECT
    LORVEX_VERSION="${PROJECT_VERSION}")
  if(LORVEX_SANITIZER_FLAGS)
    target_compile_options(${target} PUBLIC ${LORVEX_SANITIZER_FLAGS})
    target_link_options(${target} PUBLIC ${LORVEX_SANITIZER_FLAGS})
  endif()
  if(LORVEX_FUZZ)
    # Every sanitizer finding must stop the fuzzer. Warnings stay errors in the
    # gcc builds; this clang-only build must not fail on a warning gcc lacks.
    target_compile_options(${target} PUBLIC -fsanitize=fuzzer-no-link,address,undefined
      -fno-sanitize-recover=all -fno-omit-frame-pointer)
    target_compile_options(${target} PRIVATE -Wno-error)
    target_link_options(${target} PUBLIC -fsanitize=address,undefined -fno-sanitize-recover=all)
  endif()
endfunction()

# One static library per subsystem folder; its sources are every .cpp/.h below it.
# A folder without sources yet gives an interface library that only passes its LIBS on.
function(lorvex_subsystem name)
  cmake_parse_arguments(ARG "" "" "LIBS" ${ARGN})
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS
    ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  if(NOT srcs)
    add_library(lorvex_${name} INTERFACE)
    target_link_libraries(lorvex_${name} INTERFACE ${ARG_LIBS})
    return()
  endif()
  add_library(lorvex_${name} STATIC ${srcs})
  target_include_directories(lorvex_${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(lorvex_${name} PUBLIC ${ARG_LIBS})
  lorvex_defaults(lorvex_${name})
endfunction()

# One static library from the .cpp/.h files of one folder, not of its subfolders (a
# feature folder keeps its Qt Core part in core/ as a library of its own):
#   lorvex_library(TARGET [DIR subfolder] LIBS ...)
function(lorvex_library target)
  cmake_parse_arguments(ARG "" "DIR" "LIBS" ${ARGN})
  set(dir ${CMAKE_CURRENT_SOURCE_DIR})
  if(ARG_DIR)
    set(dir ${dir}/${ARG_DIR})
  endif()
  file(GLOB srcs CONFIGURE_DEPENDS ${dir}/*.cpp ${dir}/*.h)
  add_library(${target} STATIC ${srcs})
  target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(${target} PUBLIC ${ARG_LIBS})
  lorvex_defaults(${target})
endfunction()
