# The automation interface of the `backgammon` program (--automation): text commands in,
# JSON answers out, in the window or headless. Included by the program's CMake code.
add_library(bg_automation STATIC
  ${CMAKE_CURRENT_LIST_DIR}/Automation.cpp
  ${CMAKE_CURRENT_LIST_DIR}/AutomationCommand.cpp
  ${CMAKE_CURRENT_LIST_DIR}/GameInspector.cpp
  ${CMAKE_CURRENT_LIST_DIR}/HeadlessAutomation.cpp
  ${CMAKE_CURRENT_LIST_DIR}/LineReader.cpp
  ${CMAKE_CURRENT_LIST_DIR}/WindowAutomation.cpp)
target_include_directories(bg_automation PUBLIC ${PROJECT_SOURCE_DIR}/src)
target_link_libraries(bg_automation PUBLIC bg_game bg_platform_headless bg_platform_desktop
  nlohmann_json::nlohmann_json)
