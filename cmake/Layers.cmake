# The source folders are layers, each included as "folder/Name.h":
#   model/ <- platform/ <- ui/ <- dialogs/ <- clock/ <- main.cpp
# A target sees a folder's headers only when it links that folder's library:
# each layer's include root is a folder of its own in the build tree that
# holds nothing but a link to the sources. An include against the layering
# (dialogs/ reaching into clock/, a window into the Linux implementation)
# then fails to build instead of building by accident.

# Makes `folder`'s headers reachable from `target` and whatever links it.
function(chronel_layer target folder)
  set(root "${CMAKE_BINARY_DIR}/include/${folder}")
  file(MAKE_DIRECTORY "${root}")
  file(CREATE_LINK "${CMAKE_SOURCE_DIR}/${folder}" "${root}/${folder}" SYMBOLIC)
  target_include_directories(${target} PUBLIC "${root}")
  target_link_libraries(${target} PRIVATE chronel_options)
endfunction()

# Makes only the named headers of `folder` reachable: an interface that a
# layer above may use while the rest of the folder stays out of its sight.
function(chronel_layer_headers target folder)
  set(root "${CMAKE_BINARY_DIR}/include/${target}")
  file(MAKE_DIRECTORY "${root}/${folder}")
  foreach(header ${ARGN})
    file(CREATE_LINK "${CMAKE_SOURCE_DIR}/${folder}/${header}" "${root}/${folder}/${header}" SYMBOLIC)
  endforeach()
  target_include_directories(${target} INTERFACE "${root}")
endfunction()
