# cmake -DSOURCE=file -DDESTINATION=file -DSHA256=hex -P CopyChecked.cmake
# Copies SOURCE to DESTINATION only when its SHA-256 is SHA256; otherwise fails the build.
file(SHA256 ${SOURCE} actual)
if(NOT actual STREQUAL SHA256)
  message(FATAL_ERROR "${SOURCE}: SHA-256 ${actual} is not the expected ${SHA256}; "
    "the file is damaged or was replaced without updating its SHA-256 in "
    "src/rules/strong/CMakeLists.txt")
endif()
get_filename_component(folder ${DESTINATION} DIRECTORY)
file(MAKE_DIRECTORY ${folder})
file(COPY_FILE ${SOURCE} ${DESTINATION} ONLY_IF_DIFFERENT)
