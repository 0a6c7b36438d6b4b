# The program's version is the text of the window's version field, Edit_Softver in
# ui/Unit1.ui, which the web links carry. It is read here so that the project, the package
# and the metainfo take the same text; a change of the form reconfigures the build.
set(form_file ${CMAKE_CURRENT_SOURCE_DIR}/ui/Unit1.ui)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${form_file})
file(READ ${form_file} form_data)
string(FIND "${form_data}" "name=\"Edit_Softver\"" field_start)
if(field_start EQUAL -1)
    message(FATAL_ERROR "ui/Unit1.ui has no Edit_Softver field to take the version from")
endif()
string(SUBSTRING "${form_data}" ${field_start} -1 field_data)
string(FIND "${field_data}" "</widget>" field_end)
string(SUBSTRING "${field_data}" 0 ${field_end} field_data)
if(NOT field_data MATCHES "<property name=\"text\">[ \t\r\n]*<string>([0-9]+\\.[0-9]+\\.[0-9]+)</string>")
    message(FATAL_ERROR "The Edit_Softver field of ui/Unit1.ui holds no version text such as 1.2.20130224")
endif()
set(FORM_VERSION ${CMAKE_MATCH_1})
unset(form_data)
unset(field_data)
