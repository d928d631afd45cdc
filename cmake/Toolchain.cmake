# Compiler settings shared by every target.

find_program(QV_CCACHE ccache)
if(QV_CCACHE)
    set(CMAKE_C_COMPILER_LAUNCHER ${QV_CCACHE})
    set(CMAKE_CXX_COMPILER_LAUNCHER ${QV_CCACHE})
endif()

find_program(QV_MOLD mold)
if(QV_MOLD)
    # Code on pages of its own, as GNU ld lays it out by default. Without it this mold can start the
    # thread-local block, and with it the range made read-only after relocation, at an address past
    # the code's last page that no segment maps; the loader then refuses the program ("cannot apply
    # additional memory protection after relocation").
    add_link_options(-fuse-ld=mold -Wl,-z,separate-code)
endif()
# Every program links the whole host. Its debug information stays beside each object (a .dwo file)
# instead of being copied into each of some seventy programs, and what the programs keep (line
# tables) is compressed: a build folder is a few gigabytes instead of a dozen.
add_compile_options(-gsplit-dwarf)
add_link_options(-Wl,--compress-debug-sections=zlib)

# Portable arithmetic: the phone build runs on 64-bit ARM.
add_compile_options(-ffp-contract=off -fno-strict-aliasing)
# Source positions (std::source_location, assertions) are relative to the repository.
add_compile_options(-ffile-prefix-map=${CMAKE_SOURCE_DIR}/=)
# A compiler cache may hand the compiler paths relative to the build folder; those map the same way.
file(RELATIVE_PATH QV_SOURCE_FROM_BUILD ${CMAKE_BINARY_DIR} ${CMAKE_SOURCE_DIR})
string(REGEX REPLACE "/$" "" QV_SOURCE_FROM_BUILD "${QV_SOURCE_FROM_BUILD}")
add_compile_options(-ffile-prefix-map=${QV_SOURCE_FROM_BUILD}/=)
add_compile_options(-Wall -Wextra -Wpedantic -Werror -Wno-missing-field-initializers)

if(QV_SANITIZE_ADDRESS)
    # Four checks of the undefined-behaviour checker stay off. The dynamic-type check probes memory
    # through a pipe, which fails in tests that use up every file descriptor on purpose. The three that
    # every pointer use carries made each test program 400 MB, most of it their own tables: the address
    # checker already stops at a null access, and unaligned or wrapping pointers do not fault on the
    # targets.
    set(QV_UNCHECKED vptr,null,alignment,pointer-overflow)
    add_compile_options(-fsanitize=address,undefined -fno-sanitize=${QV_UNCHECKED} -fno-omit-frame-pointer
                        -fno-sanitize-recover=undefined)
    add_link_options(-fsanitize=address,undefined -fno-sanitize=${QV_UNCHECKED})
    # Executables link at fixed addresses: their position-independent relocations would take another
    # third of each program.
    add_link_options($<$<STREQUAL:$<TARGET_PROPERTY:TYPE>,EXECUTABLE>:-no-pie>)
    add_compile_definitions(QV_SANITIZED=1)
endif()
if(QV_FUZZ)
    # libFuzzer's coverage hooks in every library, with the address and undefined-behaviour checkers;
    # the fuzz targets under fuzz/ add the fuzzer's own main (-fsanitize=fuzzer). Only the
    # dynamic-type check stays off: the script engine is built without run-time type information.
    add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize=vptr -fno-omit-frame-pointer
                        -fno-sanitize-recover=undefined)
    add_link_options(-fsanitize=address,undefined -fno-sanitize=vptr)
    add_compile_definitions(QV_SANITIZED=1)
    # Warnings that only clang gives, and that here are noise: GCC 12's standard library calls its own
    # deprecated get_temporary_buffer from stable_sort; classes that mean to hide a base's virtual
    # overload of the same name (a singleton's Init(bool) behind Init()); typeid of a dereferenced
    # smart pointer, whose operator* has no side effect.
    add_compile_options(-Wno-deprecated-declarations -Wno-overloaded-virtual -Wno-potentially-evaluated-expression)
endif()
if(QV_SANITIZE_THREAD)
    add_compile_options(-fsanitize=thread -fno-omit-frame-pointer)
    add_link_options(-fsanitize=thread)
    add_compile_definitions(QV_SANITIZED=1)
endif()
