# Writes the script copy of a player file that a page opened from a local folder takes in the file's place
# (data/Ruffle/quarnel-page.js reads it; the editor writes a published movie's copy in the same form):
#   cmake -DFILE=<file> -DCOPY=<copy.js> -P player_local_copy.cmake
find_program(BASE64 base64 REQUIRED)
execute_process(COMMAND ${BASE64} -w0 ${FILE} OUTPUT_VARIABLE data RESULT_VARIABLE result)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "base64 could not read ${FILE}")
endif()
file(WRITE ${COPY}.part "QuarnelLocalFile(\"${data}\");\n")
file(RENAME ${COPY}.part ${COPY})
