# The browser build's set-up, included by the top-level CMakeLists.txt under emscripten (web/build runs
# it). Debian's emscripten has a frozen cache: no ports (no SDL2), so the platform layer uses the html5
# API; its system include folder is never searched whole, only Debian's header-only libraries are
# linked into an include folder of their own.
set(SF_WEB_INCLUDE "${CMAKE_BINARY_DIR}/web-include")
file(MAKE_DIRECTORY "${SF_WEB_INCLUDE}")
foreach(lib nlohmann glm stb)
  if(NOT EXISTS "${SF_WEB_INCLUDE}/${lib}")
    file(CREATE_LINK "/usr/include/${lib}" "${SF_WEB_INCLUDE}/${lib}" SYMBOLIC)
  endif()
endforeach()

# libc++ 13 has coroutines only as <experimental/coroutine>: web/shim maps <coroutine> onto it.
include_directories(BEFORE SYSTEM "${CMAKE_SOURCE_DIR}/web/shim")
include_directories(SYSTEM "${SF_WEB_INCLUDE}")
add_compile_options(-Wno-deprecated-experimental-coroutine -fwasm-exceptions)
add_link_options(-fwasm-exceptions)

# Stand-ins for the desktop's package targets, so the module CMakeLists stay the same.
foreach(t nlohmann_json::nlohmann_json glm::glm Threads::Threads)
  add_library(${t} INTERFACE IMPORTED)
endforeach()

# Bullet, built from Debian's source package with em++ by web/build into STONEFLICK_WEB_BULLET.
if(NOT STONEFLICK_WEB_BULLET)
  message(FATAL_ERROR "web build: set STONEFLICK_WEB_BULLET to the Bullet install folder (web/build does)")
endif()
add_library(sf_web_bullet INTERFACE)
target_include_directories(sf_web_bullet SYSTEM INTERFACE "${STONEFLICK_WEB_BULLET}/include/bullet")
target_link_libraries(sf_web_bullet INTERFACE "${STONEFLICK_WEB_BULLET}/lib/libBulletDynamics.a"
                      "${STONEFLICK_WEB_BULLET}/lib/libBulletCollision.a" "${STONEFLICK_WEB_BULLET}/lib/libLinearMath.a")

# The game's link: WebGL2 only, OpenAL, IndexedDB, the resources packed into stoneflick.data (mounted
# at /resources), memory that grows, and a runtime for the page and for node.
function(stoneflick_web_link target)
  set(res "${CMAKE_SOURCE_DIR}/resources")
  target_link_options(${target} PRIVATE
    -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2 -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=67108864
    -sENVIRONMENT=web,node -sFORCE_FILESYSTEM=1 -sEXIT_RUNTIME=0
    "-sEXPORTED_RUNTIME_METHODS=['UTF8ToString','stringToNewUTF8','FS']"
    -lopenal -lidbfs.js -lhtml5
    # The system-font list means nothing in a browser; the fonts' licence travels with them.
    "--preload-file=${res}@/resources" "--exclude-file=*.md" "--exclude-file=*/fallback.json")
  # The page changes whenever a resource does.
  file(GLOB_RECURSE res_files CONFIGURE_DEPENDS "${res}/*")
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${res_files})
endfunction()
