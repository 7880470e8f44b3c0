# The browser build uses two header-only libraries from the host: their folders are linked
# into one build-tree folder so that the host's /usr/include (glibc) never reaches the
# Emscripten compiler.
set(bg_host_headers ${CMAKE_BINARY_DIR}/host-headers)
foreach(library glm nlohmann)
  if(NOT EXISTS ${bg_host_headers}/${library})
    file(MAKE_DIRECTORY ${bg_host_headers})
    file(CREATE_LINK /usr/include/${library} ${bg_host_headers}/${library} SYMBOLIC)
  endif()
endforeach()
