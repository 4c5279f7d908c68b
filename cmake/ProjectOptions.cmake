include(GenerateExportHeader)

# Strings of the project's libraries and plug-ins: no implicit conversion from const char* to QString
# (a byte string's encoding is always said).
function(strict_strings target)
    target_compile_definitions(${target} PRIVATE QT_NO_CAST_FROM_ASCII)
endfunction()

# A compiler warning in the project's own code fails the build (the preset "ci", which
# scripts/test.sh and so CI build with).
option(TARVO_WARNINGS_AS_ERRORS "Compiler warnings of the project's own targets are errors" OFF)

# Warnings for the project's own targets.
function(project_warnings target)
    target_compile_options(${target} PRIVATE
        -Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor -Wold-style-cast -Wcast-align
        -Wunused -Woverloaded-virtual -Wimplicit-fallthrough)
    if(TARVO_WARNINGS_AS_ERRORS)
        target_compile_options(${target} PRIVATE -Werror)
    endif()
endfunction()

# Turns a text file into a C++ source that defines `const char* <symbol>()`, so data files
# (schema, demo data) ship inside the binary.
function(embed_text_file target symbol file)
    get_filename_component(abs "${file}" ABSOLUTE)
    set(out "${CMAKE_CURRENT_BINARY_DIR}/embedded_${symbol}.cpp")
    add_custom_command(
        OUTPUT "${out}"
        COMMAND ${CMAKE_COMMAND} -DIN=${abs} -DOUT=${out} -DSYMBOL=${symbol}
                -P ${PROJECT_SOURCE_DIR}/cmake/EmbedText.cmake
        DEPENDS "${abs}" ${PROJECT_SOURCE_DIR}/cmake/EmbedText.cmake
        VERBATIM)
    target_sources(${target} PRIVATE "${out}")
endfunction()

# Code a plug-in links statically: hidden symbols, so each plug-in keeps its own instances and
# exports none of it.
function(plugin_static_library target)
    set_target_properties(${target} PROPERTIES
        CXX_VISIBILITY_PRESET hidden
        VISIBILITY_INLINES_HIDDEN ON)
    project_warnings(${target})
    strict_strings(${target})
endfunction()

# A plug-in: hidden symbols, only its C entry points exported; the static libraries it links keep
# their symbols to themselves, so two plug-ins never share a library-wide object. EXPORTS names the
# entry points: a version script keeps only those in the dynamic symbol table, and a test
# (tests/CMakeLists.txt) checks that table. The entry points are marked with <TARGET>_EXPORT from
# the generated header "<target>_export.h" (lower case).
function(plugin_library target)
    cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "EXPORTS")
    set_target_properties(${target} PROPERTIES
        CXX_VISIBILITY_PRESET hidden
        VISIBILITY_INLINES_HIDDEN ON
        PREFIX "lib")
    target_link_options(${target} PRIVATE -Wl,--exclude-libs,ALL -Wl,--no-undefined -Wl,-Bsymbolic)
    strict_strings(${target})
    string(TOLOWER ${target} lower)
    generate_export_header(${target} EXPORT_FILE_NAME ${CMAKE_CURRENT_BINARY_DIR}/${lower}_export.h)
    target_include_directories(${target} PRIVATE ${CMAKE_CURRENT_BINARY_DIR})
    if(arg_EXPORTS)
        set(script ${CMAKE_CURRENT_BINARY_DIR}/${target}.exports.map)
        list(JOIN arg_EXPORTS ";\n        " names)
        file(CONFIGURE OUTPUT ${script} CONTENT "{\n    global:\n        ${names};\n    local: *;\n};\n")
        target_link_options(${target} PRIVATE -Wl,--version-script=${script})
        set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${script})
        set_property(TARGET ${target} PROPERTY PLUGIN_EXPORTS ${arg_EXPORTS})
        set_property(GLOBAL APPEND PROPERTY PLUGIN_TARGETS ${target})
    endif()
endfunction()

# A BDE plug-in of this folder: every source but its entry file in a static library of its own
# (`static_target`, so tests link the screens and their queries directly), and the plug-in `target`
# from the entry file, with its own copy of the foundation and of the SOAP contracts (so it keeps its
# own registries). EXPORTS as for plugin_library.
function(bde_plugin target static_target entry)
    cmake_parse_arguments(PARSE_ARGV 3 arg "" "" "EXPORTS")
    set(dir ${CMAKE_CURRENT_SOURCE_DIR})
    file(GLOB sources CONFIGURE_DEPENDS ${dir}/*.cpp ${dir}/*.h)
    list(REMOVE_ITEM sources ${dir}/${entry})
    add_library(${static_target} STATIC ${sources})
    target_include_directories(${static_target} PUBLIC ${dir} ${PROJECT_SOURCE_DIR})
    target_link_libraries(${static_target} PUBLIC quarnet_foundation tarvo_platform Qt6::Widgets)
    plugin_static_library(${static_target})

    add_library(${target} SHARED ${dir}/${entry})
    target_include_directories(${target} PRIVATE ${dir} ${PROJECT_SOURCE_DIR})
    target_link_libraries(${target} PRIVATE ${static_target} quarnet_foundation soap_common tarvo_platform Qt6::Widgets)
    plugin_library(${target} EXPORTS ${arg_EXPORTS})
    project_warnings(${target})
endfunction()
