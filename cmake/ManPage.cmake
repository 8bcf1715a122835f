# cmake -DPROGRAM=... -DNAME=... -DSUMMARY=... -DVERSION=... -DOUTPUT=... -P ManPage.cmake
#
# Writes the manual page NAME(1) from the program's own help text: the page
# says what "PROGRAM --help" says, so the two cannot drift apart. The help
# text goes in as preformatted lines under DESCRIPTION.
execute_process(COMMAND ${PROGRAM} --help OUTPUT_VARIABLE help RESULT_VARIABLE status
                ENCODING UTF-8)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${PROGRAM} --help failed (${status})")
endif()
# roff: a backslash is written \e; a line that starts with . or ' gets \& before it.
string(REPLACE "\\" "\\e" help "${help}")
string(REGEX REPLACE "(^|\n)([.'])" "\\1\\\\&\\2" help "${help}")
string(TOUPPER "${NAME}" title)
file(WRITE ${OUTPUT}
".TH ${title} 1 \"\" \"${NAME} ${VERSION}\" \"User Commands\"
.SH NAME
${NAME} \\- ${SUMMARY}
.SH DESCRIPTION
.nf
${help}.fi
.SH FILES
Example problems: /usr/share/doc/qvr2000/examples/*.qvr
.SH SEE ALSO
.BR qvr2000 (1),
.BR qvrtool (1);
the README in /usr/share/doc/qvr2000/.
.SH COPYRIGHT
Copyright the QVR2000 developers. MIT licence: /usr/share/doc/qvr2000/copyright.
")
