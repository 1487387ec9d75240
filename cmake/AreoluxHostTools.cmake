# The build-time asset generators (landmark-pictures, moon-models) make data, not code under
# test. In the sanitizer and fuzz builds they run uninstrumented, from a nested build of the same
# sources with the default flags that builds just those programs: thread-sanitized, the landmark
# pictures take hours (every copy libvips' workers make is checked and reported as a race before
# the suppression drops it), and address-sanitized several times as long as plain.

set(AREOLUX_HOST_TOOLS landmark-pictures moon-models)

if(AREOLUX_SANITIZE)
  include(ExternalProject)
  set(AREOLUX_HOST_TOOLS_DIR ${CMAKE_BINARY_DIR}/host-tools)
  list(TRANSFORM AREOLUX_HOST_TOOLS PREPEND ${AREOLUX_HOST_TOOLS_DIR}/bin/ OUTPUT_VARIABLE host_tool_files)
  ExternalProject_Add(areolux_host_tools
    SOURCE_DIR ${CMAKE_SOURCE_DIR}
    BINARY_DIR ${AREOLUX_HOST_TOOLS_DIR}
    CMAKE_ARGS
      -DCMAKE_BUILD_TYPE=RelWithDebInfo
      -DAREOLUX_SANITIZE=
      -DAREOLUX_BUILD_BENCHMARKS=OFF
      -DAREOLUX_SHARED_DATA_DIR=${AREOLUX_SHARED_DATA_DIR}
      -DCMAKE_C_COMPILER_LAUNCHER=${CMAKE_C_COMPILER_LAUNCHER}
      -DCMAKE_CXX_COMPILER_LAUNCHER=${CMAKE_CXX_COMPILER_LAUNCHER}
    BUILD_COMMAND ${CMAKE_COMMAND} --build <BINARY_DIR> --target ${AREOLUX_HOST_TOOLS}
    INSTALL_COMMAND ""
    # The nested build decides what is out of date; its programs change only when relinked.
    BUILD_ALWAYS ON
    BUILD_BYPRODUCTS ${host_tool_files})
endif()

# areolux_asset_generator(TARGET COMMAND_VAR DEPENDS_VAR): what a build step runs to use the
# generator TARGET, and what that step depends on: the target itself in a plain build, its
# uninstrumented twin from the nested build in a sanitized one.
function(areolux_asset_generator target command_var depends_var)
  if(NOT target IN_LIST AREOLUX_HOST_TOOLS)
    message(FATAL_ERROR "${target} is not among AREOLUX_HOST_TOOLS (cmake/AreoluxHostTools.cmake)")
  endif()
  if(AREOLUX_SANITIZE)
    set(${command_var} ${AREOLUX_HOST_TOOLS_DIR}/bin/${target} PARENT_SCOPE)
    set(${depends_var} areolux_host_tools ${AREOLUX_HOST_TOOLS_DIR}/bin/${target} PARENT_SCOPE)
  else()
    set(${command_var} $<TARGET_FILE:${target}> PARENT_SCOPE)
    set(${depends_var} ${target} PARENT_SCOPE)
  endif()
endfunction()
