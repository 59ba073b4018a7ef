# Batched compilation (unity build): the sources of each library and test program are
# compiled in batches of 16 per translation unit, so the Qt and project headers are parsed
# once per batch instead of once per file: a clean build on two cores takes about a third
# of the time.  A source that cannot share a unit (a file-local helper with the same name
# as one in another source) is listed in cmake/fora_da_unidade.txt and compiled alone.
# -DVX_UNITY=OFF compiles every source alone.  VX_FORA_DA_UNIDADE names more sources to
# compile alone in one build folder (the mutation run's, scripts/mutacoes.py: a mutated file
# then recompiles by itself, not with the fifteen others of its batch).
option(VX_UNITY "Compile sources in batches (unity build)" ON)
set(VX_FORA_DA_UNIDADE "" CACHE STRING "More sources compiled alone (paths from the source folder, ';'-separated)")
if(VX_UNITY)
    set(CMAKE_UNITY_BUILD ON)
    set(CMAKE_UNITY_BUILD_BATCH_SIZE 16)
endif()

# Marks the listed sources in the current folder's scope (source properties are per folder).
function(vx_fora_da_unidade)
    # An edit of the list reconfigures the build.
    set_property(DIRECTORY ${PROJECT_SOURCE_DIR} APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
                 ${PROJECT_SOURCE_DIR}/cmake/fora_da_unidade.txt)
    file(STRINGS ${PROJECT_SOURCE_DIR}/cmake/fora_da_unidade.txt linhas REGEX "^[^#]")
    foreach(f IN LISTS linhas VX_FORA_DA_UNIDADE)
        string(STRIP "${f}" f)
        if(f)
            set_source_files_properties(${PROJECT_SOURCE_DIR}/${f} PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
        endif()
    endforeach()
endfunction()
