# Writes FOLDER/sw.js from TEMPLATE (sw.js): the page's files FILES (a list)
# and a version, the start of a SHA-256 of their names and contents, so that
# a new build that changes any of them gives the browser a new worker.
#
#   cmake -DFOLDER=... -DTEMPLATE=... -DFILES="a;b;c" -P service_worker.cmake
set(hashes "")
set(PAGE_FILES "")
foreach(file ${FILES})
  file(SHA256 "${FOLDER}/${file}" hash)
  string(APPEND hashes "${file} ${hash}\n")
  if(PAGE_FILES)
    string(APPEND PAGE_FILES ", ")
  endif()
  string(APPEND PAGE_FILES "\"${file}\"")
endforeach()
string(SHA256 version "${hashes}")
string(SUBSTRING "${version}" 0 16 PAGE_VERSION)
configure_file("${TEMPLATE}" "${FOLDER}/sw.full.js" @ONLY)
execute_process(COMMAND ${CMAKE_COMMAND} -DIN=${FOLDER}/sw.full.js -DOUT=${FOLDER}/sw.js
                -P ${CMAKE_CURRENT_LIST_DIR}/strip_comments.cmake COMMAND_ERROR_IS_FATAL ANY)
file(REMOVE "${FOLDER}/sw.full.js")
