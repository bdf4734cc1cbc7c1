# Project-wide compiler settings, applied to every target through zenthra_apply_settings().

function(zenthra_apply_settings target)
  if(MSVC)
    target_compile_options(${target} PRIVATE /W4 /permissive- /utf-8)
    if(ZENTHRA_WERROR)
      target_compile_options(${target} PRIVATE /WX)
    endif()
  else()
    target_compile_options(${target} PRIVATE
      -Wall -Wextra -Wshadow -Wconversion -Wsign-conversion -Wold-style-cast -Wpedantic)
    if(ZENTHRA_WERROR)
      target_compile_options(${target} PRIVATE -Werror)
    endif()
    # GCC 12 at -O3 warns of an overlapping memcpy inside std::string's own operator+ (GCC bug
    # 105651), a false alarm in the standard library that no code of ours can avoid.
    if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
      target_compile_options(${target} PRIVATE -Wno-restrict)
    endif()
  endif()
  if(ZENTHRA_SANITIZE)
    target_compile_options(${target} PRIVATE
      -fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
    target_link_options(${target} PRIVATE -fsanitize=address,undefined)
  endif()
  # ThreadSanitizer (the tsan preset) cannot be combined with AddressSanitizer, so it is a build of
  # its own; Qt is not built with it, so that build leaves the windows out.
  if(ZENTHRA_SANITIZE_THREAD)
    target_compile_options(${target} PRIVATE -fsanitize=thread -fno-omit-frame-pointer)
    target_link_options(${target} PRIVATE -fsanitize=thread)
  endif()
endfunction()

# zenthra_add_test(NAME SOURCES src... LIBRARIES lib...)
# One GoogleTest executable, registered with CTest test by test.
function(zenthra_add_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBRARIES" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  zenthra_apply_settings(${name})
  target_link_libraries(${name} PRIVATE ${ARG_LIBRARIES} GTest::gtest_main)
  if(CMAKE_CROSSCOMPILING)
    # One test per program: under an emulator every start costs, and discovery starts it again.
    add_test(NAME ${name} COMMAND ${name})
  else()
    gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST)
  endif()
endfunction()

# zenthra_add_version_resource(TARGET FILE_NAME name DESCRIPTION text)
# On Windows, gives the binary a version resource with its own file name and description; the
# numbers come from project(VERSION).
function(zenthra_add_version_resource target)
  if(NOT WIN32)
    return()
  endif()
  cmake_parse_arguments(ARG "" "FILE_NAME;DESCRIPTION" "" ${ARGN})
  get_target_property(type ${target} TYPE)
  if(type STREQUAL "SHARED_LIBRARY")
    set(ZENTHRA_RC_FILE_TYPE "0x2L") # VFT_DLL
  else()
    set(ZENTHRA_RC_FILE_TYPE "0x1L") # VFT_APP
  endif()
  set(ZENTHRA_RC_FILE_NAME "${ARG_FILE_NAME}")
  set(ZENTHRA_RC_DESCRIPTION "${ARG_DESCRIPTION}")
  get_filename_component(ZENTHRA_RC_INTERNAL_NAME "${ARG_FILE_NAME}" NAME_WE)
  set(script "${CMAKE_CURRENT_BINARY_DIR}/${target}_version.rc")
  configure_file("${PROJECT_SOURCE_DIR}/cmake/version_resource.rc.in" "${script}" @ONLY)
  target_sources(${target} PRIVATE "${script}")
  target_include_directories(${target} PRIVATE "${CMAKE_BINARY_DIR}/generated")
endfunction()

# zenthra_add_gzip(TARGET FILE)
# Builds FILE.gz in the current binary folder, as Debian's tools want manual pages and
# changelogs: best compression, no name or time stamp inside.
function(zenthra_add_gzip target file)
  get_filename_component(name "${file}" NAME)
  set(output "${CMAKE_CURRENT_BINARY_DIR}/${name}.gz")
  add_custom_command(OUTPUT "${output}"
    COMMAND sh -c "gzip -9n -c \"$1\" > \"$2\"" sh "${file}" "${output}"
    DEPENDS "${file}"
    VERBATIM)
  add_custom_target(${target} ALL DEPENDS "${output}")
endfunction()
