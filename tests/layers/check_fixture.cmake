# cmake -DCHECKER=<check_layers.cmake> -DFIXTURE=<tree> -P check_fixture.cmake
# The include check must fail on the fixture tree and name exactly its wrong includes: one
# or more per rule (upward, also through a relative name; outside the USES; a private use
# in a header; a lower subfolder reaching up inside its folder; Qt in a header; Qt Widgets in
# a model library; a window included by a model library; a system header outside platform/).
# The name ui/x.h includes resolves beside it first, so it passes; the program and window
# libraries include windows, the platform folder system headers.
# The fixture's cmake/layer_exceptions.txt lists top/base/r.cpp's upward include (by a
# relative name), which passes while p.cpp's same include, not listed, fails; its lines for
# a file that is gone, for an include that goes down, for one between libraries (the list
# never excuses those) and a repeated line are reported.
cmake_minimum_required(VERSION 3.25)
execute_process(COMMAND "${CMAKE_COMMAND}" -DSOURCE_DIR=${FIXTURE} -P "${CHECKER}"
  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
string(APPEND out "${err}")
if(rc EQUAL 0)
  message(FATAL_ERROR "the check passed a tree with upward and Qt includes:\n${out}")
endif()
set(expected
  [[src/low/a.cpp:3: #include "ui/w.h": ui is above low in the layer order]]
  [[src/low/a.h:4: #include "mid/m.h": mid is above low in the layer order]]
  [[src/low/c.cpp:1: #include "../ui/w.h": ui is above low in the layer order]]
  [[src/low/e.cpp:2: #include <sys/stat.h>: a system header of the operating system outside src/platform/]]
  [[src/mid/m.h:2: #include <QString>: Qt in a header of mid, which links no Qt]]
  [[src/mid/sub/s.cpp:2: #include "mid/m.h": mid is above mid/sub in the layer order]]
  [[src/mid/sub/s.h:2: #include <qglobal.h>: Qt in a header of mid/sub, which links no Qt]]
  [[src/model/n.cpp:2: #include "ui/window/f.h": ui/window is a window library, model is not]]
  [[src/model/n.h:3: #include <QWidget>: Qt Widgets in model, a model library (it links no Qt Widgets)]]
  [[src/top/base/p.cpp:2: #include "top/rest/q.h": top/rest is above top/base inside top]]
  [[src/ui/v.h:2: #include "low/b.h": a header of ui reaches low, which it USES privately (PUBLIC_USES)]]
  [[src/ui/w.h:3: #include "mid/m.h": mid is not in the USES of ui]]
  [[cmake/layer_exceptions.txt:3: top/base/gone.cpp -> top/rest/q.h: listed, but it excuses no upward include inside a folder (remove the line)]]
  [[cmake/layer_exceptions.txt:4: top/rest/q.cpp -> top/base/p.h: listed, but it excuses no upward include inside a folder (remove the line)]]
  [[cmake/layer_exceptions.txt:5: low/a.cpp -> ui/w.h: listed, but it excuses no upward include inside a folder (remove the line)]]
  [[cmake/layer_exceptions.txt:7: top/base/r.cpp -> top/rest/q.h: listed twice]])
string(REGEX MATCHALL "(src/[a-z_/]+\\.(h|cpp)|cmake/layer_exceptions\\.txt):[^\n]*" found "${out}")
if(NOT found STREQUAL expected)
  message(FATAL_ERROR "wrong report:\n${out}")
endif()
