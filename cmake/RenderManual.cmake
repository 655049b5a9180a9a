# Renders the manual page as a web page with groff, for the Windows zip: the page's Windows facts,
# chosen by its register windows.
# Usage: cmake -DGROFF=groff -DPAGE=quiquadrado.1 -DOUTPUT=quiquadrado.html -P RenderManual.cmake
# preconv (-k) reads the page's UTF-8; groff's own warnings make it fail.
execute_process(COMMAND ${GROFF} -k -man -Thtml -ww -rwindows=1 ${PAGE}
                OUTPUT_FILE ${OUTPUT} ERROR_VARIABLE warnings RESULT_VARIABLE status)
if(NOT status EQUAL 0 OR warnings)
  file(REMOVE ${OUTPUT})
  message(FATAL_ERROR "groff could not render ${PAGE} (status ${status}):\n${warnings}")
endif()
