# cmake -D GROFF=PATH -D PAGE=FILE -D OUT=FILE -P manual-text.cmake: the
# manual page PAGE rendered by groff as plain text into OUT, every line ended
# in CR LF, as Windows tools expect.
execute_process(COMMAND ${GROFF} -man -Tascii -P-cbou ${PAGE}
                OUTPUT_VARIABLE text ERROR_VARIABLE errors RESULT_VARIABLE status)
if(NOT status EQUAL 0 OR text STREQUAL "")
    message(FATAL_ERROR "groff could not render ${PAGE} (status ${status}): ${errors}")
endif()
string(REPLACE "\r\n" "\n" text "${text}")
string(REPLACE "\n" "\r\n" text "${text}")
file(WRITE ${OUT} "${text}")
