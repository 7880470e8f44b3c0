# Menus, names, localised text and the `backgammon` program. Included at the end of this
# folder's CMakeLists.txt, after `bg_game` exists.
find_package(nlohmann_json REQUIRED)
if(NOT EMSCRIPTEN)
  find_package(PkgConfig REQUIRED)
  pkg_check_modules(FRIBIDI REQUIRED IMPORTED_TARGET fribidi)
endif()

target_sources(bg_game PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/ClearInputField.cpp
  ${CMAKE_CURRENT_LIST_DIR}/GameMenu.cpp
  ${CMAKE_CURRENT_LIST_DIR}/GameText.cpp
  ${CMAKE_CURRENT_LIST_DIR}/LanguageHelper.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Localization.cpp
  ${CMAKE_CURRENT_LIST_DIR}/MenuSceneBuilder.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SceneBuilder.cpp)
# Game calls the online session and its advertising members (a cycle CMake resolves).
target_link_libraries(bg_game PUBLIC nlohmann_json::nlohmann_json bg_online bg_ads)
# The browser build shapes right-to-left text with the web backend's own shaper.
if(NOT EMSCRIPTEN)
  target_sources(bg_game PRIVATE ${CMAKE_CURRENT_LIST_DIR}/RtlShaper.cpp)
  target_link_libraries(bg_game PUBLIC PkgConfig::FRIBIDI)
endif()

# Language files go into the build's asset folder, where the game looks for them.
if(NOT BG_ASSETS_DIR)
  set(BG_ASSETS_DIR ${CMAKE_BINARY_DIR}/assets CACHE INTERNAL "Build asset folder")
endif()
file(GLOB bg_language_files CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/assets/lang/*.json)
set(bg_language_outputs)
foreach(file ${bg_language_files})
  get_filename_component(name ${file} NAME)
  add_custom_command(OUTPUT ${BG_ASSETS_DIR}/lang/${name}
    COMMAND ${CMAKE_COMMAND} -E copy_if_different ${file} ${BG_ASSETS_DIR}/lang/${name}
    DEPENDS ${file} VERBATIM)
  list(APPEND bg_language_outputs ${BG_ASSETS_DIR}/lang/${name})
endforeach()
add_custom_target(bg_language_files ALL DEPENDS ${bg_language_outputs})
add_dependencies(bg_game bg_language_files)

# The game program: the window (or --headless) on the scene built above.
if(TARGET bg_platform_desktop AND TARGET bg_net)
  include(${CMAKE_CURRENT_LIST_DIR}/automation/automation.cmake)
  add_executable(backgammon ${CMAKE_CURRENT_LIST_DIR}/app/main.cpp)
  target_link_libraries(backgammon PRIVATE bg_game bg_online bg_ads bg_net bg_platform_desktop
    bg_platform_headless bg_automation)
endif()
