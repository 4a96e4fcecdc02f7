# Joins the licence files IN (separated by |) into OUT under one heading each: cmake -DIN=.. -DOUT=.. -P
set(text "Hoopfall\n\nThe game draws its text with Quicksand and its icons with Font Awesome.\n")
string(REPLACE "|" ";" files "${IN}")
foreach(f ${files})
  get_filename_component(name ${f} NAME)
  file(READ ${f} body)
  string(APPEND text "\n==== ${name} ====\n\n${body}")
endforeach()
file(WRITE ${OUT} "${text}")
