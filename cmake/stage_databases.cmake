# Puts the empty database files into the program folder where it has none.
foreach(f jxc.mdb codeinfo.dll)
    if(NOT EXISTS "${DST}/${f}")
        file(COPY "${SRC}/${f}" DESTINATION "${DST}")
    endif()
endforeach()
