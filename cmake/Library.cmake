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
    file(GLOB sources CONFIGURE_DEPENDS ${dir}/*.cpp ${dir}/*/*.cpp)
    file(GLOB headers CONFIGURE_DEPENDS ${dir}/*.h ${dir}/*/*.h)
    add_library(${target} STATIC ${sources} ${ARG_SOURCES} ${headers})
    target_include_directories(${target} PUBLIC ${CMAKE_SOURCE_DIR}/src)
    target_link_libraries(${target} PUBLIC ${ARG_DEPS})
    add_dependencies(${target} qv_check_layers)
    set_property(GLOBAL APPEND PROPERTY QV_ALL_LIBRARIES ${target})
    if(ARG_BIND)
        qv_bind_folder(${folder} ${target} "${headers}")
    endif()
endfunction()

function(qv_bind_folder folder target headers)
    string(REPLACE "/" "_" name "${folder}")
    set(out ${CMAKE_BINARY_DIR}/gen/${name})
    set(bind_cpp ${out}/bind.cpp)
    set(api_json ${out}/api.json)
    add_custom_command(
        OUTPUT ${bind_cpp} ${api_json}
        COMMAND ${QV_PYTHON} ${QV_BINDGEN} folder
                --root ${CMAKE_SOURCE_DIR} --folder ${folder} --out ${out}
                --compdb ${CMAKE_BINARY_DIR}/compile_commands.json
        DEPENDS ${headers} ${QV_BINDGEN_SOURCES}
        COMMENT "Binding src/${folder}"
        VERBATIM)
    add_library(${target}_bind OBJECT ${bind_cpp})
    target_link_libraries(${target}_bind PUBLIC ${target} qv_platform_script)
    # Generated code reaches private members for the settings binder, templates and the heap dump.
    target_compile_options(${target}_bind PRIVATE -fno-access-control)
    set_property(GLOBAL APPEND PROPERTY QV_BOUND_LIBRARIES ${target}_bind)
    set_property(GLOBAL APPEND PROPERTY QV_API_FILES ${api_json})
endfunction()

# Links every library and every folder's bindings into a program or test.
function(qv_link_everything target)
    get_property(libs GLOBAL PROPERTY QV_ALL_LIBRARIES)
    get_property(binds GLOBAL PROPERTY QV_BOUND_LIBRARIES)
    target_link_libraries(${target} PRIVATE ${binds} ${libs})
endfunction()
