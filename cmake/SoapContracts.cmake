# A SOAP contract folder: its schema files, tipos/<name>.schema, become C++ through soapgen, and
# with the folder's own sources a static library <target>, position-independent, to be linked into
# each plug-in that speaks these contracts.
#
#   soap_contract_folder(<target> [CATALOGUE <function> IN <header> CONTRACTS <name>...]
#                        [USES <contract folder target>...] SCHEMAS <name>...)
#
# SCHEMAS are in catalogue order; CONTRACTS are the names a type may list after "by". A folder whose
# files describe only interfaces has no catalogue. The files may name the types of the folders
# USES gives (made earlier by this function), which those folders emit. The generated headers are
# included as "<folder from the repository root>/gerado/<name>.h".
function(soap_contract_folder target)
    cmake_parse_arguments(PARSE_ARGV 1 arg "" "CATALOGUE;IN" "CONTRACTS;SCHEMAS;USES")
    set(usage "soap_contract_folder(${target} [CATALOGUE <function> IN <header> CONTRACTS ...] [USES ...] SCHEMAS ...)")
    if(NOT arg_SCHEMAS OR arg_UNPARSED_ARGUMENTS)
        message(FATAL_ERROR ${usage})
    endif()
    set(catalogue_options "")
    if(arg_CATALOGUE OR arg_IN OR arg_CONTRACTS)
        if(NOT arg_CATALOGUE OR NOT arg_IN OR NOT arg_CONTRACTS)
            message(FATAL_ERROR ${usage})
        endif()
        list(JOIN arg_CONTRACTS "," contracts)
        set(catalogue_options --catalogue ${arg_CATALOGUE} --catalogue-header ${arg_IN} --contracts ${contracts})
    endif()
    file(RELATIVE_PATH folder ${PROJECT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
    set(prefix ${folder}/gerado)
    set(out ${CMAKE_CURRENT_BINARY_DIR}/gerado)

    set(schema_files "")
    set(generated
        ${out}/include/${prefix}/modelo_fwd.h
        ${out}/include/${prefix}/descritores.h
        ${out}/include/${prefix}/tipos.h)
    if(arg_CATALOGUE)
        list(APPEND generated ${out}/src/catalogo.cpp)
    endif()
    foreach(schema IN LISTS arg_SCHEMAS)
        list(APPEND schema_files ${CMAKE_CURRENT_SOURCE_DIR}/tipos/${schema}.schema)
        list(APPEND generated ${out}/include/${prefix}/${schema}.h ${out}/src/${schema}.cpp)
    endforeach()

    set(uses_options "")
    set(used_files "")
    foreach(used IN LISTS arg_USES)
        get_target_property(used_prefix ${used} SOAP_INCLUDE_PREFIX)
        get_target_property(used_schemas ${used} SOAP_SCHEMA_FILES)
        if(NOT used_prefix OR NOT used_schemas)
            message(FATAL_ERROR "soap_contract_folder(${target}): ${used} is no contract folder")
        endif()
        foreach(schema IN LISTS used_schemas)
            list(APPEND uses_options --uses ${used_prefix}=${schema})
            list(APPEND used_files ${schema})
        endforeach()
    endforeach()

    add_custom_command(
        OUTPUT ${generated}
        COMMAND soapgen --out ${out} --include-prefix ${prefix} ${catalogue_options} ${uses_options} ${schema_files}
        DEPENDS soapgen ${schema_files} ${used_files}
        COMMENT "Generating the SOAP contracts of ${folder}"
        VERBATIM)

    file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
    add_library(${target} STATIC ${sources} ${generated})
    target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR} ${out}/include)
    target_link_libraries(${target} PUBLIC tarvo_soap ${arg_USES})
    set_target_properties(${target} PROPERTIES SOAP_INCLUDE_PREFIX ${prefix} SOAP_SCHEMA_FILES "${schema_files}")
    set_target_properties(${target} PROPERTIES
        POSITION_INDEPENDENT_CODE ON
        CXX_VISIBILITY_PRESET hidden
        VISIBILITY_INLINES_HIDDEN ON)
    project_warnings(${target})
    strict_strings(${target})
endfunction()
