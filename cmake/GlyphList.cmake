# cmake -DGLYPHS=GameGlyphs.cpp -DOUT=glyphs.txt -P GlyphList.cmake
# The characters that glyphscan collected, as one "U+XXXX" line each (for pyftsubset), with
# printable ASCII and Latin-1 (the UI's default range) and the replacement character.
file(READ "${GLYPHS}" text)
string(REGEX MATCHALL "0x[0-9a-fA-F]+," codes "${text}")
set(lines "U+0020-00FF\nU+30FB\nU+FFFD\n")
foreach(code ${codes})
  string(REGEX REPLACE "0x([0-9a-fA-F]+)," "\\1" hex "${code}")
  string(APPEND lines "U+${hex}\n")
endforeach()
file(WRITE "${OUT}.new" "${lines}")
file(COPY_FILE "${OUT}.new" "${OUT}" ONLY_IF_DIFFERENT)
