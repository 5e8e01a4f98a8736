# What `cmake --install` puts under the prefix, laid out as a Linux desktop expects it, and the
# Debian package made of the same files (tools/make-deb.sh). The programs find their data in
# share/quillmark/data beside their bin folder, wherever the prefix is.
include(GNUInstallDirs)

install(TARGETS quillmark quillmark-cli RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(DIRECTORY data/ DESTINATION ${CMAKE_INSTALL_DATADIR}/quillmark/data)

set(QUILLMARK_APP_ID org.quillmark.Quillmark)
install(FILES dist/${QUILLMARK_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES dist/${QUILLMARK_APP_ID}.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/mime/packages)
install(DIRECTORY dist/icons/hicolor DESTINATION ${CMAKE_INSTALL_DATADIR}/icons)
configure_file(dist/${QUILLMARK_APP_ID}.metainfo.xml
               ${CMAKE_BINARY_DIR}/generated/${QUILLMARK_APP_ID}.metainfo.xml @ONLY)
install(FILES ${CMAKE_BINARY_DIR}/generated/${QUILLMARK_APP_ID}.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
# Manual pages and the changelog compressed as Debian wants them (gzip -9n, no time stamp),
# remade whenever their source changes; the copyright file in Debian's machine-readable form.
foreach(source dist/man/quillmark.1 dist/man/quillmark-cli.1 dist/debian/changelog)
  get_filename_component(name ${source} NAME)
  set(target ${CMAKE_BINARY_DIR}/generated/${name}.gz)
  execute_process(COMMAND gzip -9n -c ${CMAKE_SOURCE_DIR}/${source} OUTPUT_FILE ${target}
                  RESULT_VARIABLE gzip_result)
  if(NOT gzip_result EQUAL 0)
    message(FATAL_ERROR "gzip could not compress ${source}")
  endif()
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${source})
endforeach()
install(FILES ${CMAKE_BINARY_DIR}/generated/quillmark.1.gz ${CMAKE_BINARY_DIR}/generated/quillmark-cli.1.gz
        DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${CMAKE_BINARY_DIR}/generated/changelog.gz dist/debian/copyright
        DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/quillmark)

# The Debian package: its dependencies are the libraries the programs link (dpkg-shlibdeps),
# plus what Qt loads at run time and the fonts the printed pages name.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME quillmark)
set(CPACK_PACKAGE_VENDOR Korvald)
set(CPACK_PACKAGE_CONTACT "Quillmark developers <quillmark@quillmark.example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "designer of counted-stitch charts and pixel-art patterns")
# The long description below the summary line, in lines of at most 79 characters (CPack
# indents each by one space, and lintian counts that space too).
set(CPACK_PACKAGE_DESCRIPTION
    "Quillmark turns pictures into cross-stitch and pixel-art charts, edits them"
    "with drawing tools and prints them over as many pages as they need, with a key"
    "of colours, symbols and amounts. quillmark-cli converts, opens, saves and"
    "exports designs without a window.")
string(JOIN "\n" CPACK_PACKAGE_DESCRIPTION ${CPACK_PACKAGE_DESCRIPTION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION graphics)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE https://quillmark.example.org)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Qt loads the TIFF reader as a plugin, which no linked library names.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-image-formats-plugins")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fonts-liberation2, fonts-crosextra-carlito")
set(CPACK_STRIP_FILES ON)
include(CPack)
