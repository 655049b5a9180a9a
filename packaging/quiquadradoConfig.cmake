# find_package(quiquadrado): the exact library of quiquadrado as the imported target
# quiquadrado::exact (the shared library libquiquadrado-exact.so.1 and the header
# quiquadrado/exact.h). quiquadradoConfigVersion.cmake beside it takes any 1.x version.
include("${CMAKE_CURRENT_LIST_DIR}/quiquadradoTargets.cmake")
