# Installation in the usual places of a Linux desktop program, and the .deb package.
#
#   bin/qvr2000, bin/qvrtool, bin/qvrtool-qt (the drawing commands qvrtool hands over)
#   share/applications/qvr2000.desktop
#   share/icons/hicolor/{scalable,16x16,...,256x256}/apps/qvr2000.{svg,png}
#   share/mime/packages/qvr2000.xml      (*.qvr as application/x-qvr2000)
#   share/doc/qvr2000/examples/*.qvr, README.md, copyright, changelog.gz
#   share/man/man1/qvrtool.1.gz, qvr2000.1.gz, qvrtool-qt.1.gz
#   lib/python3/dist-packages/qvr2000.*.so  (the Python module; see below for other prefixes)
include(GNUInstallDirs)

set(QVR_ICON_SIZES 16 22 24 32 48 64 128 256)
set(QVR_PACKAGING ${PROJECT_SOURCE_DIR}/packaging)

# The desktop program comes from app/, which is built with the Qt libraries.
if(TARGET qvr2000)
  install(TARGETS qvr2000 RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
endif()
install(TARGETS qvrtool RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# qvrtool starts qvrtool-qt from its own folder.
if(TARGET qvrtool-qt)
  install(TARGETS qvrtool-qt RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
endif()

# The Python module goes where Debian's python3 looks for it: under /usr (the
# .deb) into lib/python3/dist-packages, under any other prefix (/usr/local)
# into lib/python3.X/dist-packages. The prefix is known only when installing
# (cpack installs under a staging folder ending in /usr), so the folder is
# chosen then; QVR_PYTHON_INSTALL_DIR, when set, is taken as it is.
set(QVR_PYTHON_INSTALL_DIR "" CACHE STRING
    "Folder of the Python module below the prefix (empty: Debian's dist-packages for the prefix)")
if(TARGET qvr_python)
  if(QVR_PYTHON_INSTALL_DIR)
    install(CODE "set(QVR_PYTHON_SITE \"${QVR_PYTHON_INSTALL_DIR}\")")
  else()
    set(QVR_PYTHON_VERSIONED lib/python${QVR_PYTHON_MAJOR}.${QVR_PYTHON_MINOR}/dist-packages)
    install(CODE "
      if(CMAKE_INSTALL_PREFIX MATCHES \"(^|/)usr/?$\")
        set(QVR_PYTHON_SITE lib/python3/dist-packages)
      else()
        set(QVR_PYTHON_SITE ${QVR_PYTHON_VERSIONED})
      endif()")
  endif()
  install(TARGETS qvr_python LIBRARY DESTINATION "\${QVR_PYTHON_SITE}")
endif()

# The package's documents: the README, the licence in Debian's machine-readable
# form (with the licences of the libraries it links) and the changelog.
set(QVR_DOC_BUILD ${CMAKE_BINARY_DIR}/doc)
file(MAKE_DIRECTORY ${QVR_DOC_BUILD})
add_custom_command(OUTPUT ${QVR_DOC_BUILD}/changelog.gz
  COMMAND gzip -9nc ${QVR_PACKAGING}/changelog > ${QVR_DOC_BUILD}/changelog.gz
  DEPENDS ${QVR_PACKAGING}/changelog VERBATIM)
# The manual pages come from the programs' own --help texts.
set(QVR_MAN_PAGES ${QVR_DOC_BUILD}/changelog.gz)
function(qvr_man_page target name summary)
  set(page ${QVR_DOC_BUILD}/${name}.1)
  add_custom_command(OUTPUT ${page}.gz
    COMMAND ${CMAKE_COMMAND} -DPROGRAM=$<TARGET_FILE:${target}> -DNAME=${name} "-DSUMMARY=${summary}"
            -DVERSION=${PROJECT_VERSION} -DOUTPUT=${page} -P ${PROJECT_SOURCE_DIR}/cmake/ManPage.cmake
    COMMAND gzip -9nf ${page}
    DEPENDS ${target} ${PROJECT_SOURCE_DIR}/cmake/ManPage.cmake VERBATIM)
  set(QVR_MAN_PAGES ${QVR_MAN_PAGES} ${page}.gz PARENT_SCOPE)
endfunction()
qvr_man_page(qvrtool qvrtool "analyse and verify a sheet pile wall from the command line")
if(TARGET qvr2000)
  qvr_man_page(qvr2000 qvr2000 "analyse a sheet pile wall on elasto-plastic soil springs")
endif()
if(TARGET qvrtool-qt)
  # qvrtool-qt runs the drawing commands qvrtool hands it: the same page.
  file(WRITE ${QVR_DOC_BUILD}/qvrtool-qt.1 ".so man1/qvrtool.1\n")
  add_custom_command(OUTPUT ${QVR_DOC_BUILD}/qvrtool-qt.1.gz
    COMMAND gzip -9nc ${QVR_DOC_BUILD}/qvrtool-qt.1 > ${QVR_DOC_BUILD}/qvrtool-qt.1.gz VERBATIM)
  list(APPEND QVR_MAN_PAGES ${QVR_DOC_BUILD}/qvrtool-qt.1.gz)
endif()
add_custom_target(qvr_documents ALL DEPENDS ${QVR_MAN_PAGES})
install(FILES ${PROJECT_SOURCE_DIR}/README.md ${QVR_PACKAGING}/copyright ${QVR_DOC_BUILD}/changelog.gz
        DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/qvr2000)
list(REMOVE_ITEM QVR_MAN_PAGES ${QVR_DOC_BUILD}/changelog.gz)
install(FILES ${QVR_MAN_PAGES} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)

file(GLOB QVR_EXAMPLES ${PROJECT_SOURCE_DIR}/examples/*.qvr)
install(FILES ${QVR_EXAMPLES} DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/qvr2000/examples)
install(FILES ${QVR_PACKAGING}/qvr2000.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${QVR_PACKAGING}/qvr2000-mime.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/mime/packages
        RENAME qvr2000.xml)
install(FILES ${QVR_PACKAGING}/icons/qvr2000.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
foreach(size IN LISTS QVR_ICON_SIZES)
  install(FILES ${QVR_PACKAGING}/icons/qvr2000-${size}.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps RENAME qvr2000.png)
endforeach()

# cmake --build BUILD --target icons draws the PNG icons again from the SVG.
if(QVR_GUI)
  add_executable(qvr_render_icons EXCLUDE_FROM_ALL ${QVR_PACKAGING}/render_icons.cpp)
  target_link_libraries(qvr_render_icons PRIVATE Qt6::Gui Qt6::Svg)
  add_custom_target(icons
    COMMAND qvr_render_icons ${QVR_PACKAGING}/icons/qvr2000.svg ${QVR_PACKAGING}/icons
    COMMENT "Rendering packaging/icons/qvr2000-*.png")
endif()

# cpack -G DEB in the build folder. The desktop program and qvrtool-qt link Qt 6
# (Widgets, PrintSupport, Svg); the xcb platform plugin draws the windows;
# Liberation Sans prints, and the wine fonts give the screen its faces.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME qvr2000)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "QVR2000 developers")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "analysis of a sheet pile wall on elasto-plastic soil springs")
# Lines of at most 80 characters, as Debian's control files want them.
string(JOIN "\n" CPACK_PACKAGE_DESCRIPTION
  "QVR2000 treats a sheet pile wall as a bending beam on elasto-plastic soil"
  "springs on both sides, with anchors, lateral and axial forces, through up to"
  "20 loading steps, and verifies it to EN 1997-1. It includes the desktop"
  "program, qvrtool, the command-line tool, the Python module qvr2000 and"
  "example problems.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
# No address is given: the project has no mailing list of its own.
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "QVR2000 developers")
set(CPACK_DEBIAN_PACKAGE_SECTION science)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_DEPENDS
    "libc6 (>= 2.34), libgcc-s1 (>= 3.0), libstdc++6 (>= 11), libqt6core6 (>= 6.4.0), libqt6gui6 (>= 6.4.0), libqt6widgets6 (>= 6.4.0), libqt6printsupport6 (>= 6.4.0), libqt6svg6 (>= 6.4.0), libqt6svgwidgets6 (>= 6.4.0), qt6-qpa-plugins, fonts-liberation2, fonts-wine")
# The engine solves a beam system that meets a zero pivot with LAPACK, and
# the studies run on oneTBB: qvrtool, the program and the module link both.
string(APPEND CPACK_DEBIAN_PACKAGE_DEPENDS ", liblapack3 | liblapack.so.3, libtbb12")
# A PDF is drawn in parts on several threads and joined with qpdf.
string(APPEND CPACK_DEBIAN_PACKAGE_DEPENDS ", libqpdf29")
# The Python module is built for one minor version of python3 (its ABI); it
# reaches numpy at run time, so any python3-numpy will do.
if(TARGET qvr_python)
  math(EXPR QVR_PYTHON_NEXT_MINOR "${QVR_PYTHON_MINOR} + 1")
  string(APPEND CPACK_DEBIAN_PACKAGE_DEPENDS
         ", python3 (>= ${QVR_PYTHON_MAJOR}.${QVR_PYTHON_MINOR}), python3 (<< ${QVR_PYTHON_MAJOR}.${QVR_PYTHON_NEXT_MINOR}), python3-numpy")
endif()
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "shared-mime-info, desktop-file-utils, hicolor-icon-theme")
set(CPACK_STRIP_FILES ON)
# The package and cpack's working folder _CPack_Packages/ go into the build
# folder, wherever cpack is started.
set(CPACK_PACKAGE_DIRECTORY ${CMAKE_BINARY_DIR})
# Only what the install rules above name goes into the package.
set(CPACK_INSTALL_CMAKE_PROJECTS "${CMAKE_BINARY_DIR};${PROJECT_NAME};ALL;/")
include(CPack)
