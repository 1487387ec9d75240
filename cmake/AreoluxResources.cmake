# The resource directory lives next to the programs (bin/resources). Files under resources/
# are copied there; generated resources are written there by their own targets, which join
# areolux_resources through areolux_add_generated_resources().

add_custom_target(areolux_resources ALL)

# areolux_add_generated_resources(TARGET): TARGET writes into AREOLUX_RESOURCE_OUTPUT_DIR.
function(areolux_add_generated_resources target)
  add_dependencies(areolux_resources ${target})
endfunction()

function(areolux_finish_resources)
  file(GLOB_RECURSE files CONFIGURE_DEPENDS RELATIVE ${CMAKE_SOURCE_DIR}/resources
       ${CMAKE_SOURCE_DIR}/resources/*)
  set(outputs "")
  foreach(file IN LISTS files)
    if(file MATCHES "(^|/)(README[^/]*|\\.[^/]*)$")
      continue()
    endif()
    set(out ${AREOLUX_RESOURCE_OUTPUT_DIR}/${file})
    add_custom_command(OUTPUT ${out}
      COMMAND ${CMAKE_COMMAND} -E copy_if_different ${CMAKE_SOURCE_DIR}/resources/${file} ${out}
      DEPENDS ${CMAKE_SOURCE_DIR}/resources/${file}
      VERBATIM)
    list(APPEND outputs ${out})
  endforeach()
  add_custom_target(areolux_resource_files DEPENDS ${outputs})
  add_dependencies(areolux_resources areolux_resource_files)
  install(DIRECTORY ${AREOLUX_RESOURCE_OUTPUT_DIR}/ DESTINATION ${CMAKE_INSTALL_DATADIR}/areolux/resources)
endfunction()
