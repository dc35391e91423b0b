# Copies the installed asset folders into the staged program folder.
foreach(dir report skinfiles 模板文件 picture)
    if(EXISTS "${SRC}/${dir}")
        file(COPY "${SRC}/${dir}" DESTINATION "${DST}")
    endif()
endforeach()
if(EXISTS "${SRC}/readme.htm")
    file(COPY "${SRC}/readme.htm" DESTINATION "${DST}")
endif()
# The settings hold the database server's password: readable by their owner only.
if(EXISTS "${SRC}/vendrel.conf")
    file(COPY "${SRC}/vendrel.conf" DESTINATION "${DST}" FILE_PERMISSIONS OWNER_READ OWNER_WRITE)
endif()
