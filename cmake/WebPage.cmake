# The page: a static folder, site/, that any web server can serve as it is. web/'s files (the page
# as shipped), the program's module (quiquadrado.js and quiquadrado.wasm, copied from where the
# program is built) and xterm.js with its style sheet and fit add-on, copied from node_modules
# (package.json pins them; npm ci installs them). Nothing is fetched from elsewhere.
set(site ${CMAKE_BINARY_DIR}/site)
set(web ${PROJECT_SOURCE_DIR}/web)
set(node_modules ${PROJECT_SOURCE_DIR}/node_modules)
set(page_files
  ${web}/index.html
  ${web}/page.js
  ${web}/panel.js
  ${web}/panel.css
  ${node_modules}/@xterm/xterm/lib/xterm.js
  ${node_modules}/@xterm/xterm/css/xterm.css
  ${node_modules}/@xterm/addon-fit/lib/addon-fit.js)

set(copies)
foreach(file IN LISTS page_files)
  if(NOT EXISTS ${file})
    message(FATAL_ERROR "${file} is missing: run npm ci in ${PROJECT_SOURCE_DIR}")
  endif()
  get_filename_component(name ${file} NAME)
  add_custom_command(OUTPUT ${site}/${name}
                     COMMAND ${CMAKE_COMMAND} -E copy_if_different ${file} ${site}/${name}
                     DEPENDS ${file} VERBATIM)
  list(APPEND copies ${site}/${name})
endforeach()

# The program's module, as the web build links it (src/CMakeLists.txt): the JavaScript and the
# WebAssembly beside it.
set(program_dir $<TARGET_FILE_DIR:quiquadrado>)
add_custom_command(OUTPUT ${site}/quiquadrado.js ${site}/quiquadrado.wasm
                   COMMAND ${CMAKE_COMMAND} -E copy_if_different
                           ${program_dir}/quiquadrado.js ${program_dir}/quiquadrado.wasm ${site}
                   DEPENDS quiquadrado VERBATIM)
list(APPEND copies ${site}/quiquadrado.js ${site}/quiquadrado.wasm)
add_custom_target(page ALL DEPENDS ${copies})
