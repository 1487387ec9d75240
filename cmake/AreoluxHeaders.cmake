# Every library exposes its own folder's headers and nothing else: not the rest of src/, not its
# subfolders (a subfolder is a floor of its own). Includes keep their readable form,
# "<folder>/<name>.h" as seen from src/, through a per-folder root in the build tree that holds
# links to that folder's headers only:
#   build/include/<folder with dots>/<folder>/<name>.h -> src/<folder>/<name>.h
# So a header of a library the target does not link is not found at all, and what a target may
# link is checked by the layering test (tests/layering).

# areolux_public_headers(TARGET): the headers of the calling folder, for TARGET and what links it.
function(areolux_public_headers target)
  file(RELATIVE_PATH folder ${CMAKE_SOURCE_DIR}/src ${CMAKE_CURRENT_SOURCE_DIR})
  string(REPLACE "/" "." root_name ${folder})
  set(root ${CMAKE_BINARY_DIR}/include/${root_name})
  get_property(linked GLOBAL PROPERTY AREOLUX_PUBLIC_HEADERS_${root_name})
  if(NOT linked)
    # Rebuilt at each configure, so that a removed header disappears; links keep the source's
    # time stamp for the build tool, which follows them.
    file(REMOVE_RECURSE ${root})
    file(MAKE_DIRECTORY ${root}/${folder})
    file(GLOB headers CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
    foreach(header IN LISTS headers)
      get_filename_component(name ${header} NAME)
      file(CREATE_LINK ${header} ${root}/${folder}/${name} SYMBOLIC)
    endforeach()
    set_property(GLOBAL PROPERTY AREOLUX_PUBLIC_HEADERS_${root_name} TRUE)
  endif()
  target_include_directories(${target} PUBLIC ${root})
endfunction()
