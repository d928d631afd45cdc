# One folder of src/ is one library. A folder may include only the folders listed above it in
# QV_LAYERS (src/CMakeLists.txt); tools/check_layers.py fails the build otherwise.
#
#   qv_library(<folder> [DEPS <targets>...] [BIND])
#
# makes the target qv_<name> (folder with '/' turned into '_') from the folder's sources. With BIND,
# tools/bindgen reads the folder's headers and writes the folder's type registry, script bindings and
# declarations under build/gen/<name>/; they are compiled into the object library qv_<name>_bind,
# which programs link through qv_link_everything().

set_property(GLOBAL PROPERTY QV_BOUND_LIBRARIES "")
set_property(GLOBAL PROPERTY QV_ALL_LIBRARIES "")
set_property(GLOBAL PROPERTY QV_API_FILES "")

set(QV_BINDGEN ${CMAKE_SOURCE_DIR}/tools/bindgen/bindgen.py)
file(GLOB QV_BINDGEN_SOURCES ${CMAKE_SOURCE_DIR}/tools/bindgen/*.py)

function(qv_target_name folder out)
    string(REPLACE "/" "_" name "${folder}")
    set(${out} qv_${name} PARENT_SCOPE)
endfunction()

function(qv_library folder)
    cmake_parse_arguments(ARG "BIND" "" "DEPS;SOURCES" ${ARGN})
    qv_target_name(${folder} target)
    set(dir ${CMAKE_SOURCE_DIR}/src/${folder})
    # The folder's own files and those of its topic sub-folders; a sub-folder with a CMakeLists.txt
    # is a library of its own.
    set(globs ${dir}/*.cpp)
    set(header_globs ${dir}/*.h)
    file(GLOB children LIST_DIRECTORIES true ${dir}/*)
    foreach(child ${children})
        if(IS_DIRECTORY ${child} AND NOT EXISTS ${child}/CMakeLists.txt)
            list(APPEND globs ${child}/*.cpp)
            list(APPEND header_globs ${child}/*.h)
        endif()
    endforeach()
    file(GLOB sources CONFIGURE_DEPENDS ${globs})
    file(GLOB headers CONFIGURE_DEPENDS ${header_globs})
    add_library(${target} STATIC ${sources} ${ARG_SOURCES} ${headers})
    target_include_directories(${target} PUBLIC ${CMAKE_SOURCE_DIR}/src)
    target_link_libraries(${target} PUBLIC ${ARG_DEPS})
    add_dependencies(${target} qv_check_layers)
    set_property(GLOBAL APPEND PROPERTY QV_ALL_LIBRARIES ${target})
    if(ARG_BIND)
        qv_bind_folder(${folder} ${target} "${headers}")
    endif()
endfunction()

# A library of test fixtures from a folder under tests/, bound like a source folder.
function(qv_fixture_library target dir)
    file(GLOB sources CONFIGURE_DEPENDS ${dir}/*.cpp)
    file(GLOB headers CONFIGURE_DEPENDS ${dir}/*.h)
    add_library(${target} STATIC ${sources} ${headers})
    target_include_directories(${target} PUBLIC ${CMAKE_SOURCE_DIR}/tests ${CMAKE_SOURCE_DIR}/src)
    target_link_libraries(${target} PUBLIC ${ARGN})
    file(RELATIVE_PATH folder ${CMAKE_SOURCE_DIR}/src ${dir})
    qv_bind_folder(${folder} ${target} "${headers}" ${CMAKE_SOURCE_DIR}/tests)
endfunction()

function(qv_bind_folder folder target headers)
    set(include_root ${CMAKE_SOURCE_DIR}/src)
    if(ARGC GREATER 3)
        set(include_root ${ARGV3})
    endif()
    string(REPLACE "/" "_" name "${folder}")
    string(REPLACE "." "" name "${name}")
    set(out ${CMAKE_BINARY_DIR}/gen/${name})
    set(bind_cpp ${out}/bind.cpp)
    set(api_json ${out}/api.json)
    set(header_list ${out}/headers.txt)
    string(REPLACE ";" "\n" header_lines "${headers}")
    file(WRITE ${header_list}.new "${header_lines}\n")
    file(COPY_FILE ${header_list}.new ${header_list} ONLY_IF_DIFFERENT)
    add_custom_command(
        OUTPUT ${bind_cpp} ${api_json}
        COMMAND ${QV_PYTHON} ${QV_BINDGEN} folder
                --root ${CMAKE_SOURCE_DIR} --folder ${folder} --out ${out} --headers ${header_list}
                --include-root ${include_root}
                --compdb ${CMAKE_BINARY_DIR}/compile_commands.json
        DEPENDS ${headers} ${header_list} ${QV_BINDGEN_SOURCES}
        COMMENT "Binding src/${folder}"
        VERBATIM)
    add_library(${target}_bind OBJECT ${bind_cpp})
    target_link_libraries(${target}_bind PUBLIC ${target} qv_platform_script)
    # Generated code reaches private members for the settings binder, templates and the heap dump.
    target_compile_options(${target}_bind PRIVATE -fno-access-control)
    if(include_root STREQUAL "${CMAKE_SOURCE_DIR}/src")
        set_property(GLOBAL APPEND PROPERTY QV_BOUND_LIBRARIES ${target}_bind)
        set_property(GLOBAL APPEND PROPERTY QV_API_FILES ${api_json})
    endif()
endfunction()

# Links every library and every folder's bindings into a program or test.
function(qv_link_everything target)
    get_property(libs GLOBAL PROPERTY QV_ALL_LIBRARIES)
    get_property(binds GLOBAL PROPERTY QV_BOUND_LIBRARIES)
    target_link_libraries(${target} PRIVATE ${binds} ${libs})
endfunction()
