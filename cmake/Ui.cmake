# Builds the web interface with Vite into the build tree. The shell embeds the
# result, so a change to any interface source rebuilds the executable's assets.
set(VORLITH_UI_DIR ${CMAKE_SOURCE_DIR}/ui)
set(VORLITH_UI_DIST ${CMAKE_BINARY_DIR}/ui-dist)
set(VORLITH_UI_STAMP ${VORLITH_UI_DIST}/.built)
set(VORLITH_SERVICE_URL "app://main" CACHE STRING "Base URL of the Vorlith service the pages call: app://main for the service inside the application, an http(s) address for a standalone vorlith-service")

# The pages' Content-Security-Policy: one file, read here for the shell's header
# and by the interface's build for every page's HTML.
set(VORLITH_POLICY_FILE ${CMAKE_SOURCE_DIR}/shell/security/content_security_policy.txt)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${VORLITH_POLICY_FILE})
file(STRINGS ${VORLITH_POLICY_FILE} _policy_lines REGEX "^[^#]")
list(JOIN _policy_lines "; " VORLITH_CONTENT_SECURITY_POLICY)
string(REPLACE "@SERVICE_URL@" "${VORLITH_SERVICE_URL}" VORLITH_CONTENT_SECURITY_POLICY "${VORLITH_CONTENT_SECURITY_POLICY}")
configure_file(${CMAKE_SOURCE_DIR}/cmake/content_security_policy.h.in
               ${CMAKE_BINARY_DIR}/generated/vorlith/content_security_policy.h @ONLY)

find_program(NPM_EXECUTABLE npm REQUIRED)
if(NOT EXISTS ${VORLITH_UI_DIR}/node_modules)
  message(FATAL_ERROR "ui/node_modules is missing: run scripts/bootstrap first.")
endif()

# Everything under ui/ except installed packages and local build output.
file(GLOB _ui_top LIST_DIRECTORIES true ${VORLITH_UI_DIR}/*)
set(VORLITH_UI_SOURCES)
foreach(_entry IN LISTS _ui_top)
  get_filename_component(_name ${_entry} NAME)
  if(_name STREQUAL "node_modules" OR _name STREQUAL "dist")
    continue()
  endif()
  if(IS_DIRECTORY ${_entry})
    file(GLOB_RECURSE _files CONFIGURE_DEPENDS ${_entry}/*)
    list(APPEND VORLITH_UI_SOURCES ${_files})
  else()
    list(APPEND VORLITH_UI_SOURCES ${_entry})
  endif()
endforeach()

add_custom_command(
  OUTPUT ${VORLITH_UI_STAMP}
  COMMAND ${CMAKE_COMMAND} -E env VITE_SERVICE_URL=${VORLITH_SERVICE_URL} VITE_VORLITH_VERSION=${PROJECT_VERSION} ${NPM_EXECUTABLE} run --silent build -- --outDir ${VORLITH_UI_DIST} --emptyOutDir --logLevel warn
  COMMAND ${CMAKE_COMMAND} -E touch ${VORLITH_UI_STAMP}
  WORKING_DIRECTORY ${VORLITH_UI_DIR}
  DEPENDS ${VORLITH_UI_SOURCES} ${VORLITH_POLICY_FILE} ${CMAKE_BINARY_DIR}/generated/vorlith/version.h
  COMMENT "Building the web interface"
  VERBATIM)
add_custom_target(vorlith_ui DEPENDS ${VORLITH_UI_STAMP})

file(GLOB_RECURSE VORLITH_STATIC_ASSETS CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/assets/*)
