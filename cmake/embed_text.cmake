# Run by gta_embed_text: writes the files named in INPUTS ('|'-separated) as
# one char array SYMBOL into OUT, followed by a terminating zero.
string(REPLACE "|" ";" files "${INPUTS}")
set(hex "")
foreach(f ${files})
  file(READ ${f} content HEX)
  string(APPEND hex "${content}")
  string(APPEND hex "0a")  # files need not end with a line break
endforeach()
string(LENGTH "${hex}" n)
math(EXPR size "${n} / 2")
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
string(REGEX REPLACE "(0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,)" "\\1\n" bytes "${bytes}")
file(WRITE ${OUT}.tmp "// Generated from the resource texts; do not edit.\n"
  "extern const char ${SYMBOL}[];\nextern const unsigned long ${SYMBOL}_size;\n"
  "const char ${SYMBOL}[] = {\n${bytes}0x00};\n"
  "const unsigned long ${SYMBOL}_size = ${size};\n")
file(COPY_FILE ${OUT}.tmp ${OUT} ONLY_IF_DIFFERENT)
file(REMOVE ${OUT}.tmp)
