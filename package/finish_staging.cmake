# Run by CPack in the staging folder, after the install and before the
# package is made: adds what only the Debian package holds, in Debian's form.
#   - the copyright file, and the changelog compressed, in the doc folder;
#   - every manual page compressed (gzip -9n: no name, no time stamp, so the
#     same sources give the same package);
#   - every program stripped of its symbols, debugging information and the
#     compiler's notes (.comment, .note), as Debian's own packages are.

set(root "${CPACK_TEMPORARY_INSTALL_DIRECTORY}${CPACK_PACKAGING_INSTALL_PREFIX}")
set(readable OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
set(searchable OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ
               WORLD_EXECUTE)

function(compress file)
  execute_process(COMMAND gzip -9nf "${file}" RESULT_VARIABLE failed)
  if(failed)
    message(FATAL_ERROR "gzip ${file} failed")
  endif()
  file(CHMOD "${file}.gz" PERMISSIONS ${readable})
endfunction()

set(docs "${root}/${CPACK_VESK_DOC_DIR}")
file(MAKE_DIRECTORY "${docs}")
file(CHMOD "${docs}" "${docs}/.." PERMISSIONS ${searchable})
file(COPY_FILE "${CPACK_VESK_COPYRIGHT}" "${docs}/copyright")
file(COPY_FILE "${CPACK_VESK_CHANGELOG}" "${docs}/changelog")
file(CHMOD "${docs}/copyright" PERMISSIONS ${readable})
compress("${docs}/changelog")

file(GLOB_RECURSE pages "${root}/*/man/man[1-9]/*")
foreach(page IN LISTS pages)
  if(NOT page MATCHES "\\.gz$")
    compress("${page}")
  endif()
endforeach()

file(GLOB_RECURSE files "${root}/*")
foreach(file IN LISTS files)
  file(READ "${file}" magic LIMIT 4 HEX)
  if(magic STREQUAL "7f454c46")
    execute_process(COMMAND "${CPACK_VESK_STRIP}" --remove-section=.comment
                            --remove-section=.note "${file}" RESULT_VARIABLE failed)
    if(failed)
      message(FATAL_ERROR "strip ${file} failed")
    endif()
  endif()
endforeach()
