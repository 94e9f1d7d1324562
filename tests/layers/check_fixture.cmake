# cmake -DCHECKER=<check_layers.cmake> -DFIXTURE=<tree> -P check_fixture.cmake
# The include check must fail on the fixture tree and name exactly its faults: one or more
# per rule (a library linking Qt Widgets, or Qt Print Support that brings them, without
# WINDOW; upward, also through a relative name; outside the USES; a private use in a header;
# a lower subfolder reaching up inside its folder; a subfolder missing from its folder's
# LOWER; Qt in a header; Qt Widgets in a model library, by class or file name; a window
# included by a model library; a system header outside platform/, with <> or quotes, also
# one of the less common POSIX ones; a dialog called by a model library, in a statement or
# after return).
# The name ui/x.h includes resolves beside it first, so it passes, as does low/f.cpp's
# "search.h", a project file named like a system header; the program and window libraries
# include windows, the platform folder system headers; the program, a window library, the
# platform and the host's config/hote_logiciel.cpp call dialogs, and a comment, a member call
# or a declaration naming one is no call.
cmake_minimum_required(VERSION 3.25)
execute_process(COMMAND "${CMAKE_COMMAND}" -DSOURCE_DIR=${FIXTURE} -P "${CHECKER}"
  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
string(APPEND out "${err}")
if(rc EQUAL 0)
  message(FATAL_ERROR "the check passed a tree with upward and Qt includes:\n${out}")
endif()
set(expected
  [[src/CMakeLists.txt:6: trimora_layer(ui ...): links Qt6::Widgets, Qt Widgets or a module that brings them, but ui is no window library (WINDOW)]]
  [[src/CMakeLists.txt:8: trimora_layer(printing ...): links Qt6::PrintSupport, Qt Widgets or a module that brings them, but printing is no window library (WINDOW)]]
  [[src/low/a.cpp:3: #include "ui/w.h": ui is above low in the layer order]]
  [[src/low/a.h:4: #include "mid/m.h": mid is above low in the layer order]]
  [[src/low/c.cpp:1: #include "../ui/w.h": ui is above low in the layer order]]
  [[src/low/e.cpp:2: #include <sys/stat.h>: a system header of the operating system outside src/platform/]]
  [[src/low/f.cpp:2: #include "unistd.h": a system header of the operating system outside src/platform/]]
  [[src/low/f.cpp:3: #include <regex.h>: a system header of the operating system outside src/platform/]]
  [[src/mid/m.h:2: #include <QString>: Qt in a header of mid, which links no Qt]]
  [[src/mid/sub/s.cpp:2: #include "mid/m.h": mid is above mid/sub in the layer order]]
  [[src/mid/sub/s.h:2: #include <qglobal.h>: Qt in a header of mid/sub, which links no Qt]]
  [[src/model/n.cpp:2: #include "ui/window/f.h": ui/window is a window library, model is not]]
  [[src/model/n.cpp:3: #include <qwidget.h>: Qt Widgets in model, a model library (it links no Qt Widgets)]]
  [[src/model/n.h:3: #include <QWidget>: Qt Widgets in model, a model library (it links no Qt Widgets)]]
  [[src/top/base/p.cpp:2: #include "top/rest/q.h": top/rest is above top/base inside top]]
  [[src/top/extra: a subfolder of top missing from its LOWER in src/CMakeLists.txt]]
  [[src/ui/v.h:2: #include "low/b.h": a header of ui reaches low, which it USES privately (PUBLIC_USES)]]
  [[src/ui/w.h:3: #include "mid/m.h": mid is not in the USES of ui]]
  [[src/config/settings.cpp:3: SaisirTexteOuDefaut(: a dialog called in config, a model library (return the error or ask through the program host)]]
  [[src/config/settings.cpp:4: dialogs(: a dialog called in config, a model library (return the error or ask through the program host)]]
  [[src/model/n.cpp:7: ShowMessage(: a dialog called in model, a model library (return the error or ask through the program host)]]
  [[src/model/n.cpp:10: InputQuery(: a dialog called in model, a model library (return the error or ask through the program host)]]
  [[src/model/n.h:6: MessageDlgBoutons(: a dialog called in model, a model library (return the error or ask through the program host)]])
string(REGEX MATCHALL "src/([a-z_/]+\\.(h|cpp)|CMakeLists\\.txt|[a-z_/]+):[^\n]*" found "${out}")
if(NOT found STREQUAL expected)
  message(FATAL_ERROR "wrong report:\n${out}")
endif()
