# Collects the sources of one library: every .cpp and .h below the given folder.
function(kv_collect_sources out_var dir)
  file(GLOB_RECURSE _src CONFIGURE_DEPENDS "${dir}/*.cpp" "${dir}/*.h")
  set(${out_var} ${_src} PARENT_SCOPE)
endfunction()
