# Windows targets: the window layer and subsystems, the executable, the Win32
# tests, helper processes, end-to-end tests and benchmarks.
set(CMAKE_RC_FLAGS "${CMAKE_RC_FLAGS} -c 65001")
enable_language(RC)

set(QV_WIN_LIBS user32 gdi32 comctl32 comdlg32 shell32 shlwapi ole32 oleaut32 uuid version
    psapi dwmapi wtsapi32 advapi32 urlmon msimg32 uxtheme wintrust)

file(GLOB QV_WIN_SOURCES CONFIGURE_DEPENDS
     ${CMAKE_SOURCE_DIR}/kit/*.cpp ${CMAKE_SOURCE_DIR}/app/*.cpp ${CMAKE_SOURCE_DIR}/tasks/*.cpp
     ${CMAKE_SOURCE_DIR}/switcher/*.cpp ${CMAKE_SOURCE_DIR}/settings/*.cpp ${CMAKE_SOURCE_DIR}/update/*.cpp)
list(FILTER QV_WIN_SOURCES EXCLUDE REGEX "/app/WinMain\\.cpp$")
add_library(quorvex_win STATIC ${QV_WIN_SOURCES})
target_include_directories(quorvex_win PUBLIC ${CMAKE_SOURCE_DIR})
target_link_libraries(quorvex_win PUBLIC core ${QV_WIN_LIBS})

# The manifest: uiAccess lets the switcher rise above elevated windows, but Windows
# starts such an exe only when it is signed and installed in a secure folder.
if(QV_UI_ACCESS)
  set(QV_UI_ACCESS_VALUE true)
else()
  set(QV_UI_ACCESS_VALUE false)
endif()
if(EXISTS ${CMAKE_SOURCE_DIR}/res/Quorvex.manifest.in)
  configure_file(${CMAKE_SOURCE_DIR}/res/Quorvex.manifest.in ${CMAKE_BINARY_DIR}/res/Quorvex.manifest @ONLY)
endif()

set(QV_RC)
if(EXISTS ${CMAKE_SOURCE_DIR}/res/Quorvex.rc)
  set(QV_RC ${CMAKE_SOURCE_DIR}/res/Quorvex.rc)
  # windres reads the manifest and icons by name; CMake does not see them.
  file(GLOB QV_RC_INPUTS CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/res/icons/*.ico ${CMAKE_SOURCE_DIR}/res/*.h)
  set_source_files_properties(${QV_RC} PROPERTIES
      INCLUDE_DIRECTORIES "${CMAKE_SOURCE_DIR};${CMAKE_SOURCE_DIR}/res;${CMAKE_BINARY_DIR}/res"
      OBJECT_DEPENDS "${CMAKE_BINARY_DIR}/res/Quorvex.manifest;${QV_RC_INPUTS}")
endif()
add_executable(Quorvex WIN32 ${CMAKE_SOURCE_DIR}/app/WinMain.cpp ${QV_RC})
target_link_libraries(Quorvex PRIVATE quorvex_win)
target_link_options(Quorvex PRIVATE -municode -mwindows)

# Win32 integration tests: real windows, files and the registry of the test prefix.
file(GLOB QV_WIN32_TESTS CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/win32/*_test.cpp)
if(QV_WIN32_TESTS)
  add_executable(win32_tests ${QV_WIN32_TESTS} ${QV_RC})
  target_link_libraries(win32_tests PRIVATE quorvex_win gtest_main)
  gtest_discover_tests(win32_tests DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 120 TEST_PREFIX "win32."
                       PROPERTIES RUN_SERIAL TRUE TIMEOUT 120)
endif()

# Helper processes that tests start: one exe per source, with its .rc when present.
file(GLOB QV_TEST_HELPERS CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/win32/helpers/*.cpp
     ${CMAKE_SOURCE_DIR}/tests/e2e/helpers/*.cpp)
foreach(src ${QV_TEST_HELPERS})
  get_filename_component(name ${src} NAME_WE)
  get_filename_component(dir ${src} DIRECTORY)
  set(extra)
  if(EXISTS ${dir}/${name}.rc)
    set(extra ${dir}/${name}.rc)
  endif()
  add_executable(${name} ${src} ${extra})
  target_link_libraries(${name} PRIVATE quorvex_win)
  if(TARGET win32_tests)
    add_dependencies(win32_tests ${name})
  endif()
  list(APPEND QV_HELPER_TARGETS ${name})
endforeach()

# End-to-end tests: a driver that starts the real Quorvex.exe and acts as a user.
file(GLOB QV_E2E_SUPPORT CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/e2e/support/*.cpp)
if(QV_E2E_SUPPORT)
  add_library(e2e_support STATIC ${QV_E2E_SUPPORT})
  target_link_libraries(e2e_support PUBLIC quorvex_win ws2_32)
endif()
file(GLOB QV_E2E_TESTS CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/e2e/*_test.cpp)
if(QV_E2E_TESTS)
  add_executable(e2e_tests ${QV_E2E_TESTS})
  target_include_directories(e2e_tests PRIVATE ${CMAKE_SOURCE_DIR}/tests/e2e)
  target_link_libraries(e2e_tests PRIVATE e2e_support gtest_main)
  add_dependencies(e2e_tests Quorvex ${QV_HELPER_TARGETS})
  gtest_discover_tests(e2e_tests DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 120 TEST_PREFIX "e2e."
                       PROPERTIES RUN_SERIAL TRUE TIMEOUT 120)
endif()

# Benchmarks: built, never run by ctest.
file(GLOB QV_BENCHES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/bench/*.cpp)
foreach(src ${QV_BENCHES})
  get_filename_component(name ${src} NAME_WE)
  add_executable(${name} ${src})
  target_link_libraries(${name} PRIVATE quorvex_win)
  if(TARGET e2e_support)
    target_link_libraries(${name} PRIVATE e2e_support)
    add_dependencies(${name} Quorvex ${QV_HELPER_TARGETS})
  endif()
endforeach()
# bench_show times itself against floor_popup.exe, started from its folder.
add_dependencies(bench_show floor_popup)
