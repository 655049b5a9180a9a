# The page: a static folder, site/, that any web server can serve as it is. Every file of web/
# (the page as shipped; sw.js there is the text of the service worker that the build completes),
# the program's module (quiquadrado.js and quiquadrado.wasm, copied from where the program is
# built), the panel's calculator (calculator.js and calculator.wasm, likewise) and xterm.js with
# its style sheet and fit add-on, from node_modules (package.json pins them; npm ci installs them).
# Nothing is fetched from elsewhere. Then cmake/finish_site.js draws the icons, writes the service
# worker and the files' compressed twins, and the page in one file, quiquadrado.html, beside
# site/.
set(site ${CMAKE_BINARY_DIR}/site)
set(web ${PROJECT_SOURCE_DIR}/web)
set(node_modules ${PROJECT_SOURCE_DIR}/node_modules)
set(worker ${web}/sw.js)
file(GLOB web_files CONFIGURE_DEPENDS ${web}/*)
list(REMOVE_ITEM web_files ${worker})
set(page_files
  ${web_files}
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

# xterm.js as a plain script that defines Terminal, made by esbuild from the package's ES module:
# the package's own plain script (lib/xterm.js) weighs a quarter more, compressed or not.
set(xterm_module ${node_modules}/@xterm/xterm/lib/xterm.mjs)
set(esbuild ${node_modules}/.bin/esbuild)
foreach(file IN ITEMS ${xterm_module} ${esbuild})
  if(NOT EXISTS ${file})
    message(FATAL_ERROR "${file} is missing: run npm ci in ${PROJECT_SOURCE_DIR}")
  endif()
endforeach()
add_custom_command(OUTPUT ${site}/xterm.js
                   COMMAND ${esbuild} ${xterm_module} --bundle --minify --format=iife --global-name=xterm
                           "--footer:js=var Terminal=xterm.Terminal;" --outfile=${site}/xterm.js --log-level=warning
                   DEPENDS ${xterm_module} VERBATIM)
list(APPEND copies ${site}/xterm.js)

# The program's module, as the web build links it (src/CMakeLists.txt): the JavaScript and the
# WebAssembly beside it.
set(program_dir $<TARGET_FILE_DIR:quiquadrado>)
add_custom_command(OUTPUT ${site}/quiquadrado.js ${site}/quiquadrado.wasm
                   COMMAND ${CMAKE_COMMAND} -E copy_if_different
                           ${program_dir}/quiquadrado.js ${program_dir}/quiquadrado.wasm ${site}
                   DEPENDS quiquadrado VERBATIM)
list(APPEND copies ${site}/quiquadrado.js ${site}/quiquadrado.wasm)

# The panel's calculator, a module of its own (src/web_api/CMakeLists.txt), copied the same way.
set(calculator_dir $<TARGET_FILE_DIR:calculator>)
add_custom_command(OUTPUT ${site}/calculator.js ${site}/calculator.wasm
                   COMMAND ${CMAKE_COMMAND} -E copy_if_different
                           ${calculator_dir}/calculator.js ${calculator_dir}/calculator.wasm ${site}
                   DEPENDS calculator VERBATIM)
list(APPEND copies ${site}/calculator.js ${site}/calculator.wasm)

find_program(QQ_NODE node REQUIRED)
set(single_file ${CMAKE_BINARY_DIR}/quiquadrado.html)
set(finish ${PROJECT_SOURCE_DIR}/cmake/finish_site.js)
set(finished ${CMAKE_BINARY_DIR}/site-finished.stamp)
add_custom_command(OUTPUT ${finished} ${single_file}
                   BYPRODUCTS ${site}/sw.js
                   COMMAND ${QQ_NODE} ${finish} ${site} ${worker} ${single_file}
                   COMMAND ${CMAKE_COMMAND} -E touch ${finished}
                   DEPENDS ${copies} ${worker} ${finish} VERBATIM)
add_custom_target(page ALL DEPENDS ${finished} ${single_file})
