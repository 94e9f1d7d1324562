# cmake -DSOURCE_DIR=<tree> -P check_layers.cmake
# Checks every include of the files under <tree>/src against the trimora_layer lines of
# <tree>/src/CMakeLists.txt (one line each, lowest first; app on top, using all of them).
# An include is resolved as the compiler does: a quoted name relative to the including
# file first, then from src/. It fails, printing each offending line, when
# - a layer line links a Qt module that brings Qt Widgets along (Widgets, OpenGLWidgets,
#   PrintSupport ...) without WINDOW: only window libraries link widgets;
# - it reaches a folder above the file's own in the layer order;
# - it reaches a folder below that the file's folder does not name after USES or PUBLIC_USES;
# - a header reaches a folder its folder names only after USES (private: headers of the
#   users would not see it);
# - inside a folder built with RECURSE and given a LOWER order, a subfolder reaches one not
#   named before it there (or a file of the folder itself), or is missing from LOWER;
# - a header of a folder that links no Qt includes a Qt header;
# - a file of a folder that links no Qt Widgets (a model library) includes a header of Qt
#   Widgets, Qt OpenGL Widgets or Qt Print Support, by class name or file name;
# - a file of a folder that is no window library (WINDOW) includes a header of one: only
#   window libraries and the program include windows;
# - a file outside src/platform/ includes a POSIX or Linux system header, with <> or with
#   quotes where no project file of that name is found.
cmake_minimum_required(VERSION 3.25)
if(NOT SOURCE_DIR)
  message(FATAL_ERROR "usage: cmake -DSOURCE_DIR=<tree> -P check_layers.cmake")
endif()
get_filename_component(tree "${SOURCE_DIR}" ABSOLUTE)
get_filename_component(src "${tree}/src" ABSOLUTE)

# Line number of the first occurrence of text in a file, for the message.
function(line_of file text out)
  file(READ "${file}" content)
  string(FIND "${content}" "${text}" at)
  string(SUBSTRING "${content}" 0 ${at} before)
  string(REGEX MATCHALL "\n" breaks "${before}")
  list(LENGTH breaks n)
  math(EXPR n "${n} + 1")
  set(${out} ${n} PARENT_SCOPE)
endfunction()

set(faults 0)

# The Qt modules that bring Qt Widgets along: linking one makes a window library.
set(widget_module_regex "^Qt6?::(Widgets|OpenGLWidgets|PrintSupport|SvgWidgets|MultimediaWidgets|QuickWidgets|WebEngineWidgets|Charts|UiTools|Help)$")

# The layer order, each folder's uses, its lower subfolders, and the folders linking Qt.
file(STRINGS "${src}/CMakeLists.txt" decls REGEX "^[ \t]*trimora_layer[ \t]*\\(")
set(layers "")
set(qt_folders app)
set(widget_folders app)
set(window_folders "")
foreach(d IN LISTS decls)
  if(NOT d MATCHES "trimora_layer[ \t]*\\(([^)]*)\\)")
    continue()
  endif()
  string(REGEX REPLACE "[ \t]+" ";" args "${CMAKE_MATCH_1}")
  list(FILTER args EXCLUDE REGEX "^$")
  list(POP_FRONT args f)
  string(MAKE_C_IDENTIFIER "${f}" key)
  set(uses_${key} "")
  set(public_${key} "")
  set(lower_${key} "")
  set(widget_modules_${key} "")
  set(mode "")
  foreach(a IN LISTS args)
    if(a STREQUAL "WINDOW")
      list(APPEND window_folders "${f}")
    elseif(a MATCHES "^(USES|PUBLIC_USES|LOWER|RECURSE|EXCLUDE|PUBLIC)$")
      set(mode "${a}")
    elseif(a MATCHES "::")
      if(a MATCHES "^Qt6?::")
        list(APPEND qt_folders "${f}")
      endif()
      if(a MATCHES "${widget_module_regex}")
        list(APPEND widget_folders "${f}")
        list(APPEND widget_modules_${key} "${a}")
      endif()
    elseif(mode STREQUAL "USES")
      list(APPEND uses_${key} "${a}")
    elseif(mode STREQUAL "PUBLIC_USES")
      list(APPEND uses_${key} "${a}")
      list(APPEND public_${key} "${a}")
    elseif(mode STREQUAL "LOWER")
      list(APPEND lower_${key} "${a}")
    endif()
  endforeach()
  if(widget_modules_${key} AND NOT "WINDOW" IN_LIST args)
    string(STRIP "${d}" shown)
    line_of("${src}/CMakeLists.txt" "${shown}" line)
    list(JOIN widget_modules_${key} " " modules)
    message("src/CMakeLists.txt:${line}: trimora_layer(${f} ...): links ${modules}, Qt Widgets or a module that brings them, but ${f} is no window library (WINDOW)")
    math(EXPR faults "${faults} + 1")
  endif()
  list(APPEND layers "${f}")
endforeach()
if(NOT layers)
  message(FATAL_ERROR "no trimora_layer lines in ${src}/CMakeLists.txt")
endif()
set(uses_app ${layers})
set(public_app ${layers})
set(lower_app "")
list(APPEND layers app)

# The Qt Widgets headers: the headers of the installed QtWidgets, QtOpenGLWidgets and
# QtPrintSupport modules (QT_WIDGETS_DIR, or found beside the system's Qt), by class name
# (<QWidget>) and by file name (<qwidget.h>), and at least these.
set(widget_names QWidget QDialog QMainWindow QApplication QAction QMenu QMessageBox
  QFileDialog QLabel QPushButton QLayout QVBoxLayout QHBoxLayout QGridLayout
  QPrinter QPrinterInfo QPrintDialog QPrintPreviewDialog QPrintPreviewWidget QPageSetupDialog
  QOpenGLWidget)
if(NOT QT_WIDGETS_DIR)
  file(GLOB QT_WIDGETS_DIR LIST_DIRECTORIES true /usr/include/*/qt6/QtWidgets /usr/include/qt6/QtWidgets
    /usr/include/*/qt6/QtOpenGLWidgets /usr/include/qt6/QtOpenGLWidgets
    /usr/include/*/qt6/QtPrintSupport /usr/include/qt6/QtPrintSupport)
endif()
foreach(d IN LISTS QT_WIDGETS_DIR)
  file(GLOB names RELATIVE "${d}" "${d}/Q*")
  list(FILTER names INCLUDE REGEX "^Q[A-Za-z0-9]+$")
  list(FILTER names EXCLUDE REGEX "^Qt(Widgets|OpenGLWidgets|PrintSupport)")
  list(APPEND widget_names ${names})
  file(GLOB names RELATIVE "${d}" "${d}/q*.h")
  list(FILTER names INCLUDE REGEX "^q[a-z0-9_]+\\.h$")
  list(TRANSFORM names REPLACE "\\.h$" "\\\\.h")
  list(APPEND widget_names ${names})
endforeach()
# QAction moved to QtGui in Qt 6; its name stays a window's.
set(widget_files "")
foreach(n IN LISTS widget_names)
  string(TOLOWER "${n}" lower)
  list(APPEND widget_files "${lower}\\.h")
endforeach()
list(APPEND widget_names ${widget_files})
list(REMOVE_DUPLICATES widget_names)
list(JOIN widget_names "|" widget_regex)
set(widget_regex "^((${widget_regex})|(QtWidgets|QtOpenGLWidgets|QtPrintSupport)(/.*)?)$")

# The folder a path (relative to src/) belongs to: the longest layer folder that holds it.
function(owner_of path out)
  set(best "")
  set(best_len -1)
  foreach(f IN LISTS layers)
    string(LENGTH "${f}" len)
    if((path STREQUAL f OR path MATCHES "^${f}/") AND len GREATER best_len)
      set(best "${f}")
      set(best_len ${len})
    endif()
  endforeach()
  set(${out} "${best}" PARENT_SCOPE)
endfunction()

# The first path element of rel below folder f ("" for a file of f itself).
function(sub_of f rel out)
  string(LENGTH "${f}/" n)
  string(SUBSTRING "${rel}" ${n} -1 rest)
  if(rest MATCHES "^([^/]+)/")
    set(${out} "${CMAKE_MATCH_1}" PARENT_SCOPE)
  else()
    set(${out} "" PARENT_SCOPE)
  endif()
endfunction()

# POSIX and Linux headers: only the platform layer knows the operating system. The POSIX
# headers beyond the C library's, <signal.h>, and the GNU C library's and Linux's own.
set(posix_names aio cpio dirent dlfcn fcntl fmtmsg fnmatch ftw glob grp iconv langinfo libgen
  monetary mqueue ndbm netdb nl_types poll pthread pwd regex sched search semaphore signal spawn
  strings stropts syslog tar termios trace ulimit unistd utime utmpx wordexp
  alloca byteswap elf endian err error execinfo features getopt ifaddrs link malloc mntent
  paths pty sgtty shadow syscall sysexits termio ucontext utmp)
list(JOIN posix_names "|" posix_regex)
set(posix_regex "^(${posix_regex})\\.h$|^(sys|linux|netinet|netpacket|arpa|net|asm|asm-generic|bits|gnu|rpc|scsi)/")

macro(fault text)
  line_of("${src}/${rel}" "${shown}" line)
  message("src/${rel}:${line}: ${shown}: ${text}")
  math(EXPR faults "${faults} + 1")
endmacro()

set(unplaced "")
file(GLOB_RECURSE files RELATIVE "${src}" "${src}/*.h" "${src}/*.hpp" "${src}/*.cpp")
list(SORT files)
foreach(rel IN LISTS files)
  get_filename_component(dir "${rel}" DIRECTORY)
  owner_of("${dir}" own)
  if(NOT own)
    continue()
  endif()
  string(MAKE_C_IDENTIFIER "${own}" own_key)
  list(FIND layers "${own}" own_at)
  sub_of("${own}" "${rel}" own_sub)
  list(FIND lower_${own_key} "${own_sub}" own_sub_at)
  # A subfolder of a folder that orders its subfolders has a place in that order.
  if(lower_${own_key} AND own_sub AND own_sub_at LESS 0 AND NOT "${own}/${own_sub}" IN_LIST unplaced)
    list(APPEND unplaced "${own}/${own_sub}")
    message("src/${own}/${own_sub}: a subfolder of ${own} missing from its LOWER in src/CMakeLists.txt")
    math(EXPR faults "${faults} + 1")
  endif()
  set(is_header FALSE)
  if(rel MATCHES "\\.(h|hpp)$")
    set(is_header TRUE)
  endif()
  file(STRINGS "${src}/${rel}" incs REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"]")
  foreach(inc IN LISTS incs)
    if(NOT inc MATCHES "#[ \t]*include[ \t]*([<\"])([^>\"]+)[>\"]")
      continue()
    endif()
    set(quote "${CMAKE_MATCH_1}")
    set(name "${CMAKE_MATCH_2}")
    string(STRIP "${inc}" shown)
    if(quote STREQUAL "<" AND NOT own IN_LIST widget_folders AND name MATCHES "${widget_regex}")
      fault("Qt Widgets in ${own}, a model library (it links no Qt Widgets)")
    elseif(quote STREQUAL "<" AND is_header AND NOT own IN_LIST qt_folders
       AND name MATCHES "^(Q[A-Za-z0-9_]*|Qt[A-Za-z0-9]*/.*|q[a-z0-9_]+\\.h)$")
      fault("Qt in a header of ${own}, which links no Qt")
    endif()
    # As the compiler looks: beside the including file (quoted names only), then src/.
    set(found "")
    if(quote STREQUAL "\"")
      cmake_path(SET p NORMALIZE "${src}/${dir}/${name}")
      if(EXISTS "${p}" AND NOT IS_DIRECTORY "${p}")
        set(found "${p}")
      endif()
    endif()
    if(NOT found)
      cmake_path(SET p NORMALIZE "${src}/${name}")
      if(EXISTS "${p}" AND NOT IS_DIRECTORY "${p}")
        set(found "${p}")
      endif()
    endif()
    if(NOT found AND NOT rel MATCHES "^platform/" AND name MATCHES "${posix_regex}")
      fault("a system header of the operating system outside src/platform/")
    endif()
    if(NOT found)
      continue()
    endif()
    cmake_path(IS_PREFIX src "${found}" NORMALIZE inside)
    if(NOT inside)
      continue()
    endif()
    file(RELATIVE_PATH their_rel "${src}" "${found}")
    get_filename_component(their_dir "${their_rel}" DIRECTORY)
    owner_of("${their_dir}" theirs)
    if(NOT theirs)
      continue()
    endif()
    if(theirs STREQUAL own)
      if(own_sub_at GREATER -1)
        sub_of("${own}" "${their_rel}" their_sub)
        list(FIND lower_${own_key} "${their_sub}" their_sub_at)
        if(their_sub_at LESS 0 OR their_sub_at GREATER own_sub_at)
          set(above "${own}")
          if(their_sub)
            set(above "${own}/${their_sub}")
          endif()
          fault("${above} is above ${own}/${own_sub} inside ${own}")
        endif()
      endif()
      continue()
    endif()
    list(FIND layers "${theirs}" their_at)
    if(theirs IN_LIST window_folders AND NOT own IN_LIST window_folders AND NOT own STREQUAL "app")
      fault("${theirs} is a window library, ${own} is not")
    elseif(their_at GREATER own_at)
      fault("${theirs} is above ${own} in the layer order")
    elseif(NOT theirs IN_LIST uses_${own_key})
      fault("${theirs} is not in the USES of ${own}")
    elseif(is_header AND NOT theirs IN_LIST public_${own_key})
      fault("a header of ${own} reaches ${theirs}, which it USES privately (PUBLIC_USES)")
    endif()
  endforeach()
endforeach()

list(LENGTH files nfiles)
if(faults GREATER 0)
  message(FATAL_ERROR "${faults} fault(s) against the layer order (src/CMakeLists.txt)")
endif()
message("${nfiles} files follow the layer order")
