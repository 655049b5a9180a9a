# quiquadrado_test_library_missing(LIBRARY WHAT)
# LIBRARY, which WHAT needs, was not found: one line saying that WHAT is left out, or a configure
# error in a build that must run every test (QQ_REQUIRE_TESTS).
function(quiquadrado_test_library_missing library what)
  if(QQ_REQUIRE_TESTS)
    message(FATAL_ERROR "${library} not found: QQ_REQUIRE_TESTS is set, and ${what} need it")
  endif()
  message(STATUS "${library} not found: ${what} are not built")
endfunction()
