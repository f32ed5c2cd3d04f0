# Build speed: a faster linker when the machine has one, and precompiled Qt headers shared
# by every target of the same kind. Both are optional: without them the build is the same,
# only slower.

include(CheckLinkerFlag)

option(ARVIO_LIGADOR_RAPIDO "Link with mold or lld when installed" ON)
option(ARVIO_PCH "Precompile the Qt headers (one per kind of target, reused by the others)" ON)

if(ARVIO_LIGADOR_RAPIDO)
  foreach(ligador mold lld)
    check_linker_flag(CXX -fuse-ld=${ligador} ARVIO_TEM_${ligador})
    if(ARVIO_TEM_${ligador})
      add_link_options(-fuse-ld=${ligador})
      message(STATUS "Linker: ${ligador}")
      break()
    endif()
  endforeach()
endif()

if(ARVIO_PCH)
  # A header that cannot be used is reported instead of silently parsed again.
  add_compile_options(-Winvalid-pch)
  if(CCACHE_PROGRAM)
    # ccache reads a header included with -include only through the preprocessed text.
    add_compile_options(-fpch-preprocess)
  endif()
endif()

set(ARVIO_PCH_NUCLEO
  <QByteArray> <QDate> <QDateTime> <QDir> <QFile> <QFileInfo> <QHash> <QList> <QObject>
  <QRegularExpression> <QSet> <QSettings> <QString> <QStringList> <QTextStream> <QVariant>
  <algorithm> <functional> <memory> <optional> <vector>)
set(ARVIO_PCH_GUI <QColor> <QFont> <QImage> <QPainter> <QPixmap>)
set(ARVIO_PCH_WIDGETS
  <QAction> <QApplication> <QCheckBox> <QComboBox> <QDateEdit> <QDialog> <QFormLayout>
  <QGridLayout> <QGroupBox> <QHBoxLayout> <QHeaderView> <QKeyEvent> <QLabel> <QLineEdit>
  <QMdiSubWindow> <QPlainTextEdit> <QPointer> <QPushButton> <QRadioButton> <QTabWidget>
  <QTableView> <QTimer> <QToolButton> <QVBoxLayout> <QWidget>)

# Every buildsystem target of a folder and its subfolders.
function(arvio_alvos_da_pasta pasta saida)
  get_property(alvos DIRECTORY ${pasta} PROPERTY BUILDSYSTEM_TARGETS)
  get_property(subpastas DIRECTORY ${pasta} PROPERTY SUBDIRECTORIES)
  foreach(sub IN LISTS subpastas)
    arvio_alvos_da_pasta(${sub} dasub)
    list(APPEND alvos ${dasub})
  endforeach()
  set(${saida} ${alvos} PARENT_SCOPE)
endfunction()

# The Qt modules whose usage requirements (definitions such as QT_WIDGETS_LIB, which the Qt
# headers test) reach a target through what it links.
function(arvio_modulos_qt alvo saida)
  get_target_property(pendentes ${alvo} LINK_LIBRARIES)
  set(vistos "")
  set(modulos "")
  while(pendentes)
    list(POP_FRONT pendentes atual)
    if(NOT atual OR atual MATCHES "^\\$<LINK_ONLY:" OR atual IN_LIST vistos)
      continue()
    endif()
    list(APPEND vistos ${atual})
    if(atual MATCHES "^Qt6::(.*)$")
      list(APPEND modulos ${CMAKE_MATCH_1})
    elseif(TARGET ${atual})
      get_target_property(interface ${atual} INTERFACE_LINK_LIBRARIES)
      if(interface)
        list(APPEND pendentes ${interface})
      endif()
    endif()
  endwhile()
  set(${saida} ${modulos} PARENT_SCOPE)
endfunction()

# One precompiled header per kind of target (library or executable, and the Qt modules whose
# definitions the headers read): the first target of a kind builds it, the others reuse it,
# so that every compiler flag that the header depends on matches. <QTest> stays out: it
# reads QT_TESTCASE_BUILDDIR, which differs in every test folder.
function(arvio_cabecalhos_precompilados)
  if(NOT ARVIO_PCH)
    return()
  endif()
  arvio_alvos_da_pasta(${CMAKE_SOURCE_DIR} alvos)
  foreach(alvo IN LISTS alvos)
    get_target_property(tipo ${alvo} TYPE)
    if(NOT tipo MATCHES "^(STATIC_LIBRARY|EXECUTABLE)$")
      continue()
    endif()
    arvio_modulos_qt(${alvo} modulos)
    set(cabecalhos ${ARVIO_PCH_NUCLEO})
    set(tipoPch ${tipo})
    if(modulos MATCHES "Widgets|PrintSupport|Charts")
      list(APPEND cabecalhos ${ARVIO_PCH_GUI} ${ARVIO_PCH_WIDGETS})
      string(APPEND tipoPch "_widgets")
    elseif(modulos MATCHES "Gui")
      list(APPEND cabecalhos ${ARVIO_PCH_GUI})
      string(APPEND tipoPch "_gui")
    endif()
    if(DEFINED doador_${tipoPch})
      target_precompile_headers(${alvo} REUSE_FROM ${doador_${tipoPch}})
    else()
      target_precompile_headers(${alvo} PRIVATE ${cabecalhos})
      set(doador_${tipoPch} ${alvo})
    endif()
  endforeach()
endfunction()
