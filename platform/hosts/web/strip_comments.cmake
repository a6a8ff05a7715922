# Copies the page's own file IN to OUT without its comment lines, its
# indentation and its blank lines: the page is fetched over the network and
# stays under 1 MB; the source keeps them. A JavaScript file loses its lines
# that are comments alone (no line of the page's scripts starts inside a
# string), a style sheet its /* */ comments.
#
#   cmake -DIN=... -DOUT=... -P strip_comments.cmake
file(READ "${IN}" text)
set(text "\n${text}")
if(IN MATCHES "\\.css$")
  string(REGEX REPLACE "/\\*([^*]|\\*+[^*/])*\\*+/" "" text "${text}")
endif()
string(REGEX REPLACE "\n[ \t]+" "\n" text "${text}")
if(IN MATCHES "\\.js$")
  string(REGEX REPLACE "\n//[^\n]*" "" text "${text}")
endif()
string(REGEX REPLACE "[ \t]+\n" "\n" text "${text}")
string(REGEX REPLACE "\n\n+" "\n" text "${text}")
string(REGEX REPLACE "^\n" "" text "${text}")
file(WRITE "${OUT}" "${text}")
