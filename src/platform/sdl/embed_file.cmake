# Writes the bytes of the file INPUT into the C++ source OUTPUT as the array NAME, with its size
# as NAME_SIZE: cmake -DINPUT=... -DOUTPUT=... -DNAME=... -P embed_file.cmake
file(READ ${INPUT} hex HEX)
string(LENGTH "${hex}" digits)
math(EXPR size "${digits} / 2")
# Sixteen bytes to a line.
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
string(REGEX REPLACE "((0x..,){16})" "\\1\n    " bytes "${bytes}")
file(WRITE ${OUTPUT}.new
     "// Made at build time from ${INPUT} by embed_file.cmake.\n"
     "#include <cstddef>\n\n"
     "extern const unsigned char ${NAME}[] = {\n    ${bytes}\n};\n"
     "extern const std::size_t ${NAME}_SIZE = ${size};\n")
file(RENAME ${OUTPUT}.new ${OUTPUT})
