# Runs distribution_cases over the reference tables and holds its bits to another run's: the
# native build's (a cross build: the page's under node, the Windows build's under Wine), and, on
# glibc, the same program's with the processor's FMA and AVX2 hidden from the C library (which
# picks the variants of its own functions by them: the library must not depend on any).
#
# cmake -DCASES=<distribution_cases> [-DEMULATOR=<runner;args>] -DTABLES=<table;...>
#       [-DNATIVE=<native distribution_cases> -DNATIVE_TABLES=<the tables as the host names them, by '|'>]
#       [-DWITHOUT_FMA=ON] -DOUTPUT=<folder> -P same_bits.cmake
function(run name tables)
  execute_process(COMMAND ${ARGN} ${tables} OUTPUT_FILE "${OUTPUT}/${name}.txt" RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "${name}: distribution_cases failed: ${status}")
  endif()
  file(SIZE "${OUTPUT}/${name}.txt" size)
  if(size EQUAL 0)
    message(FATAL_ERROR "${name}: distribution_cases wrote nothing (no reference tables?)")
  endif()
endfunction()

function(compare first second)
  execute_process(COMMAND "${CMAKE_COMMAND}" -E compare_files --ignore-eol "${OUTPUT}/${first}.txt" "${OUTPUT}/${second}.txt"
                  RESULT_VARIABLE differ)
  if(NOT differ EQUAL 0)
    message(FATAL_ERROR "the ${first} and ${second} bits differ: compare ${OUTPUT}/${first}.txt and "
                        "${OUTPUT}/${second}.txt line by line with the reference tables' cases")
  endif()
endfunction()

file(MAKE_DIRECTORY "${OUTPUT}")
run(build "${TABLES}" ${EMULATOR} "${CASES}")
if(NATIVE)
  string(REPLACE "|" ";" native_tables "${NATIVE_TABLES}")
  run(native "${native_tables}" "${NATIVE}")
  compare(build native)
endif()
if(WITHOUT_FMA)
  run(without_fma "${TABLES}" "${CMAKE_COMMAND}" -E env GLIBC_TUNABLES=glibc.cpu.hwcaps=-AVX2,-FMA
      ${EMULATOR} "${CASES}")
  compare(build without_fma)
endif()
