# Turns a file into a C++ source holding its bytes: cmake -DIN=… -DOUT=… -DNAME=… -P embed.cmake
file(READ "${IN}" hex HEX)
string(LENGTH "${hex}" len)
math(EXPR size "${len} / 2")
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
file(WRITE "${OUT}" "// Generated from ${IN}; do not edit.\n#include <cstddef>\nextern const unsigned char ${NAME}[] = {${bytes}0x00};\nextern const std::size_t ${NAME}_size = ${size};\n")
