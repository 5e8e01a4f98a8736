# Installs the build into PREFIX, makes it read-only and runs, as a user who cannot write it,
# the user-data test over the installed data and the installed quillmark-cli on the sample;
# the installed files must be byte for byte as installed afterwards.
function(fingerprint out)
  file(GLOB_RECURSE files LIST_DIRECTORIES false RELATIVE ${PREFIX} ${PREFIX}/*)
  list(SORT files)
  set(sums "")
  foreach(f ${files})
    file(SHA256 ${PREFIX}/${f} sum)
    string(APPEND sums "${f} ${sum}\n")
  endforeach()
  set(${out} "${sums}" PARENT_SCOPE)
endfunction()

# The prefix is made writable again before it is removed and after the test.
function(writable)
  if(EXISTS ${PREFIX})
    execute_process(COMMAND chmod -R u+w ${PREFIX})
  endif()
endfunction()

# Run as root, the programs run as nobody, who may not be able to reach the build folder (a
# clone below /root): the prefix, the scratch folder and the test program then live below /tmp,
# in a folder of this build's own.
execute_process(COMMAND id -u OUTPUT_VARIABLE uid OUTPUT_STRIP_TRAILING_WHITESPACE)
if(uid STREQUAL "0")
  string(SHA1 build_hash ${BUILD_DIR})
  string(SUBSTRING ${build_hash} 0 12 build_hash)
  set(PREFIX /tmp/quillmark-readonly-${build_hash}/prefix)
  set(SCRATCH /tmp/quillmark-readonly-${build_hash}/scratch)
endif()

writable()
file(REMOVE_RECURSE ${PREFIX} ${SCRATCH})
file(MAKE_DIRECTORY ${SCRATCH}/home ${SCRATCH}/runtime ${SCRATCH}/out)
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${PREFIX}
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "cmake --install failed (${rc}):\n${out}\n${err}")
endif()
fingerprint(before)
execute_process(COMMAND chmod -R a-w ${PREFIX})

# As root, permissions stop nothing: the programs run as nobody, who owns only the scratch
# folder. Otherwise the running user cannot write the read-only prefix anyway.
set(as_user "")
if(uid STREQUAL "0")
  find_program(SETPRIV setpriv REQUIRED)
  set(as_user ${SETPRIV} --reuid=65534 --regid=65534 --clear-groups --)
  file(COPY ${USER_DATA_TEST} DESTINATION ${SCRATCH}/bin)
  get_filename_component(test_name ${USER_DATA_TEST} NAME)
  set(USER_DATA_TEST ${SCRATCH}/bin/${test_name})
  execute_process(COMMAND chown -R 65534:65534 ${SCRATCH})
endif()
file(CHMOD ${SCRATCH}/runtime DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE)

function(run what)
  execute_process(COMMAND ${as_user} ${CMAKE_COMMAND} -E env --unset=DISPLAY --unset=WAYLAND_DISPLAY
                          HOME=${SCRATCH}/home XDG_CONFIG_HOME=${SCRATCH}/home/.config
                          XDG_DATA_HOME=${SCRATCH}/home/.local/share XDG_RUNTIME_DIR=${SCRATCH}/runtime
                          TMPDIR=${SCRATCH} QT_QPA_PLATFORM=offscreen
                          QUILLMARK_SHIPPED_DATA=${PREFIX}/share/quillmark/data ${ARGN}
                  WORKING_DIRECTORY ${SCRATCH}
                  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT rc EQUAL 0)
    writable()
    message(FATAL_ERROR "${what} failed (${rc}):\n${out}\n${err}")
  endif()
endfunction()

run("the user-data test over the installed data" ${USER_DATA_TEST})
set(cli ${PREFIX}/bin/quillmark-cli)
run("installed quillmark-cli convert" ${cli} convert ${PREFIX}/share/quillmark/data/samples/chelsea.png
    -o ${SCRATCH}/out/chelsea.qvxp --size 40 --colors 12)
run("installed quillmark-cli export" ${cli} export ${SCRATCH}/out/chelsea.qvxp -o ${SCRATCH}/out/chelsea.pdf)
if(NOT EXISTS ${SCRATCH}/out/chelsea.pdf)
  writable()
  message(FATAL_ERROR "the installed quillmark-cli wrote no PDF")
endif()
# The settings went to the user's configuration folder.
file(GLOB_RECURSE ini ${SCRATCH}/home/.config/*.ini)
if(NOT ini)
  writable()
  message(FATAL_ERROR "the installed quillmark-cli kept no settings in the user's folder")
endif()

fingerprint(after)
writable()
if(NOT before STREQUAL after)
  message(FATAL_ERROR "the installed files changed:\n${before}\n---\n${after}")
endif()
