# cmake -DOUT=<file.cpp> -DFILES=<a|b|...> -P SchemaKey.cmake
# Writes the key of the loaded schema: a digest of the schema scripts and of the code that turns
# them into the database's tables (the engine, the SQL front end and the runtime they use). A schema template made by
# another key is never used.
string(REPLACE "|" ";" files "${FILES}")
set(all "")
foreach(f IN LISTS files)
  file(SHA256 "${f}" h)
  get_filename_component(name "${f}" NAME)
  string(APPEND all "${name}:${h}\n")
endforeach()
string(SHA256 key "${all}")
string(SUBSTRING "${key}" 0 24 key)
set(content "// Generated at build time from the schema scripts and the engine's sources.\n#include \"erpdb/engine/SchemaFiles.h\"\n\nnamespace vs::erpdb {\n\nconst char* SchemaKey() { return \"${key}\"; }\n\n}  // namespace vs::erpdb\n")
include("${CMAKE_CURRENT_LIST_DIR}/WriteIfChanged.cmake")
vs_write_if_changed("${OUT}" "${content}")
