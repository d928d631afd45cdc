# Libraries from Debian 12's packages (tools/packages.txt).

find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)
find_package(fmt REQUIRED)
find_package(glm REQUIRED)
find_package(nlohmann_json REQUIRED)
find_package(CLI11 REQUIRED)
find_package(GTest REQUIRED)
find_package(benchmark REQUIRED)
pkg_check_modules(MOZJS REQUIRED IMPORTED_TARGET mozjs-102)

# libbacktrace ships inside GCC's own library folder.
execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=libbacktrace.a
                OUTPUT_VARIABLE QV_LIBBACKTRACE OUTPUT_STRIP_TRAILING_WHITESPACE)
add_library(qv_backtrace STATIC IMPORTED)
set_target_properties(qv_backtrace PROPERTIES IMPORTED_LOCATION ${QV_LIBBACKTRACE})
# Another compiler (clang, for the fuzz targets) links GCC's library too, and takes its two headers
# alone: the rest of GCC's own include folder is not for other compilers.
if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    get_filename_component(QV_GCC_LIBRARY_DIR ${QV_LIBBACKTRACE} DIRECTORY)
    file(COPY ${QV_GCC_LIBRARY_DIR}/include/backtrace.h ${QV_GCC_LIBRARY_DIR}/include/backtrace-supported.h
         DESTINATION ${CMAKE_BINARY_DIR}/backtrace)
    set_target_properties(qv_backtrace PROPERTIES INTERFACE_INCLUDE_DIRECTORIES ${CMAKE_BINARY_DIR}/backtrace)
endif()

find_program(QV_PYTHON NAMES python3 PATHS /usr/bin NO_DEFAULT_PATH REQUIRED)

# The script engine. GCC 12 mistakes its stack roots (which unlink themselves) for dangling pointers.
add_library(qv_mozjs INTERFACE)
target_link_libraries(qv_mozjs INTERFACE PkgConfig::MOZJS)
target_compile_options(qv_mozjs INTERFACE $<$<CXX_COMPILER_ID:GNU>:-Wno-dangling-pointer>)

# Drawing: a window or offscreen surface with an OpenGL ES 3.0 context, and image files.
pkg_check_modules(SDL2 REQUIRED IMPORTED_TARGET sdl2)
pkg_check_modules(SDL2_IMAGE REQUIRED IMPORTED_TARGET SDL2_image)
pkg_check_modules(GLESV2 REQUIRED IMPORTED_TARGET glesv2)
