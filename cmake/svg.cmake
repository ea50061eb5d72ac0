# Pictures drawn as SVG become PNG files at build time with rsvg-convert
# (Debian package librsvg2-bin). zandric_rsvg(VAR WHAT) sets VAR to the
# program; without it the configuration stops, naming WHAT and the package.
function(zandric_rsvg var what)
  find_program(ZANDRIC_RSVG_CONVERT rsvg-convert)
  if(NOT ZANDRIC_RSVG_CONVERT)
    message(FATAL_ERROR "${what} needs rsvg-convert, which is not installed: "
                        "install the Debian package librsvg2-bin (./run and ./test do)")
  endif()
  set(${var} ${ZANDRIC_RSVG_CONVERT} PARENT_SCOPE)
endfunction()
