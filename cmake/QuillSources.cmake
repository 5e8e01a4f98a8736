# Explicit source lists, one target per folder of src/, and headers that a target sees only
# through the targets it links.
#
# Every folder's headers are published into a folder of the build tree of their own,
# build/include/NAME/FOLDER/Name.h, each a one-line file that includes the real header. A library
# puts only that folder on its users' include path, so "core/Foo.h"-style includes resolve only
# for the libraries a target links (and through them, the libraries those link): a lower layer
# that includes a header of a higher one fails to compile. Includes of a file of the same folder
# ("Foo.h") still resolve beside the including file.

# quill_sources(OUT FOLDER FILE...): the absolute paths of FILEs of src/FOLDER/ (plain file names,
# no subfolders: a subfolder is a target of its own), remembered for quill_check_listed().
function(quill_sources out folder)
  set(paths)
  foreach(file ${ARGN})
    if(file MATCHES "/")
      message(FATAL_ERROR "src/${folder}: list \"${file}\" in the list of its own folder")
    endif()
    set(path ${CMAKE_CURRENT_SOURCE_DIR}/${folder}/${file})
    if(NOT EXISTS ${path})
      message(FATAL_ERROR "src/${folder}/${file} is listed in src/CMakeLists.txt but does not exist")
    endif()
    list(APPEND paths ${path})
  endforeach()
  set_property(GLOBAL APPEND PROPERTY QUILL_LISTED_SOURCES ${paths})
  set(${out} ${paths} PARENT_SCOPE)
endfunction()

# quill_library(NAME FOLDER FILE...): the static library qm_NAME of the listed files of
# src/FOLDER/, its headers published as "FOLDER/Name.h" to the targets that link it.
function(quill_library name folder)
  quill_sources(sources ${folder} ${ARGN})
  set(root ${CMAKE_BINARY_DIR}/include/${name})
  set(published)
  foreach(path ${sources})
    if(path MATCHES "\\.h$")
      get_filename_component(file ${path} NAME)
      set(stub ${root}/${folder}/${file})
      file(RELATIVE_PATH relative ${root}/${folder} ${path})
      # Written only when the text changes, so a new configure run rebuilds nothing.
      file(CONFIGURE OUTPUT ${stub} CONTENT "#include \"${relative}\"\n" @ONLY)
      list(APPEND published ${stub})
    endif()
  endforeach()
  # A header taken off the list is no longer visible to other folders.
  file(GLOB_RECURSE present LIST_DIRECTORIES false ${root}/*)
  foreach(stub ${present})
    if(NOT stub IN_LIST published)
      file(REMOVE ${stub})
    endif()
  endforeach()
  add_library(qm_${name} STATIC ${sources})
  target_include_directories(qm_${name} PUBLIC ${root})
endfunction()

# quill_check_listed(): fails the configure run when a source file of src/ is in no list (it would
# not be compiled, and its header not be seen by other folders).
function(quill_check_listed)
  get_property(listed GLOBAL PROPERTY QUILL_LISTED_SOURCES)
  file(GLOB_RECURSE present LIST_DIRECTORIES false
       ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  set(missing)
  foreach(path ${present})
    if(NOT path IN_LIST listed)
      file(RELATIVE_PATH relative ${CMAKE_SOURCE_DIR} ${path})
      list(APPEND missing ${relative})
    endif()
  endforeach()
  if(missing)
    list(JOIN missing "\n  " text)
    message(FATAL_ERROR "Source files in no list of src/CMakeLists.txt (add each to the list of "
                        "its folder):\n  ${text}")
  endif()
endfunction()
