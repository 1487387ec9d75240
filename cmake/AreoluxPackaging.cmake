# The Debian package: everything `cmake --install` puts under the prefix, installed to /usr.
# `./run package` builds it into build/package/ as areolux_<version>_<arch>.deb.

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME areolux)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "The Areolux developers")
set(CPACK_PACKAGE_CONTACT "The Areolux developers")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "reference atlas of Mars, with a sol and local time desktop widget")
set(CPACK_PACKAGE_DESCRIPTION
    "Areolux shows Mars as an interactive 3D globe wearing real map layers (MOLA topography, gravity,
the crustal magnetic field), with the named surface features of the IAU gazetteer as dots by
category, place-name labels, a landmark list and an inspector. SolWidget is a small desktop
widget with the current sol and local time of Opportunity, Curiosity or Perseverance.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION science)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# Libraries the programs link come from dpkg-shlibdeps; what they load at run time without
# linking (Qt's SVG plugins, a GL driver for software rendering, a Vulkan driver for uq-scope's
# compute kernels, the label font) is named here.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libqt6svg6, libgl1-mesa-dri, mesa-vulkan-drivers | vulkan-icd, fonts-dejavu-core")

include(CPack)
