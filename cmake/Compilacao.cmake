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

# The compile definitions of a target as the compiler will see them: its own and those that
# reach it through what it links (the Qt modules' QT_<MODULE>_LIB and QT_NO_DEBUG, and any of
# our libraries'). A definition whose value comes from the target's properties (Qt Test's
# QT_TESTCASE_BUILDDIR and QT_TESTCASE_SOURCEDIR: the target's folders) is only the same as
# another target's in the same folders.
function(arvio_definicoes_pch alvo saida)
  get_target_property(definicoes ${alvo} COMPILE_DEFINITIONS)
  if(NOT definicoes)
    set(definicoes "")
  endif()
  get_target_property(pendentes ${alvo} LINK_LIBRARIES)
  set(vistos "")
  while(pendentes)
    list(POP_FRONT pendentes atual)
    if(NOT atual OR atual MATCHES "^\\$<LINK_ONLY:" OR atual IN_LIST vistos)
      continue()
    endif()
    list(APPEND vistos ${atual})
    if(NOT TARGET ${atual} AND atual MATCHES "^Qt6?::(.+)$")
      # A Qt module found only in the folder that uses it: its targets, here too.
      find_package(Qt6 QUIET COMPONENTS ${CMAKE_MATCH_1})
    endif()
    if(NOT TARGET ${atual})
      continue()
    endif()
    get_target_property(interface ${atual} INTERFACE_COMPILE_DEFINITIONS)
    if(interface)
      list(APPEND definicoes ${interface})
    endif()
    get_target_property(interface ${atual} INTERFACE_LINK_LIBRARIES)
    if(interface)
      list(APPEND pendentes ${interface})
    endif()
  endwhile()
  get_target_property(fonte ${alvo} SOURCE_DIR)
  get_target_property(binario ${alvo} BINARY_DIR)
  set(resultado "")
  foreach(definicao IN LISTS definicoes)
    if(definicao MATCHES "TARGET_PROPERTY")
      string(APPEND definicao "@${fonte}@${binario}")
    endif()
    list(APPEND resultado "${definicao}")
  endforeach()
  list(REMOVE_DUPLICATES resultado)
  set(${saida} ${resultado} PARENT_SCOPE)
endfunction()

# Precompiled Qt headers, as few as the compiler accepts. GCC uses a precompiled header only
# where every definition it was built with is defined alike ("not used because QT_NETWORK_LIB
# not defined"); further definitions do no harm as long as the headers do not read them. So
# a target reuses the header of a target of the same kind (library or executable, and the
# same header list) whose definitions are all among its own; the target of a kind with the
# fewest definitions builds it. <QTest> stays out: it reads QT_TESTCASE_BUILDDIR, which
# differs in every test folder.
function(arvio_cabecalhos_precompilados)
  if(NOT ARVIO_PCH)
    return()
  endif()
  arvio_alvos_da_pasta(${CMAKE_SOURCE_DIR} alvos)
  # The targets by number of definitions; among equals, in the order of their folders, so
  # that a library never reuses the header of one that is built on it.
  set(ordem "")
  set(posicao 0)
  foreach(alvo IN LISTS alvos)
    get_target_property(tipo ${alvo} TYPE)
    if(NOT tipo MATCHES "^(STATIC_LIBRARY|EXECUTABLE)$")
      continue()
    endif()
    arvio_definicoes_pch(${alvo} definicoes_${alvo})
    list(LENGTH definicoes_${alvo} quantas)
    math(EXPR posicao "${posicao} + 1")
    list(APPEND ordem "${quantas}|${posicao}|${alvo}")
  endforeach()
  list(SORT ordem COMPARE NATURAL)

  set(doadores "")
  foreach(item IN LISTS ordem)
    string(REGEX REPLACE "^[0-9]+\\|[0-9]+\\|" "" alvo "${item}")
    get_target_property(tipo ${alvo} TYPE)
    set(definicoes ${definicoes_${alvo}})
    set(cabecalhos ${ARVIO_PCH_NUCLEO})
    set(tipoPch ${tipo})
    if(definicoes MATCHES "QT_(WIDGETS|PRINTSUPPORT|CHARTS)_LIB")
      list(APPEND cabecalhos ${ARVIO_PCH_GUI} ${ARVIO_PCH_WIDGETS})
      string(APPEND tipoPch "_widgets")
    elseif(definicoes MATCHES "QT_GUI_LIB")
      list(APPEND cabecalhos ${ARVIO_PCH_GUI})
      string(APPEND tipoPch "_gui")
    endif()
    set(doador "")
    foreach(candidato IN LISTS doadores_${tipoPch})
      set(cabe TRUE)
      foreach(definicao IN LISTS definicoes_${candidato})
        if(NOT definicao IN_LIST definicoes)
          set(cabe FALSE)
          break()
        endif()
      endforeach()
      if(cabe)
        set(doador ${candidato})
        break()
      endif()
    endforeach()
    if(doador)
      target_precompile_headers(${alvo} REUSE_FROM ${doador})
    else()
      target_precompile_headers(${alvo} PRIVATE ${cabecalhos})
      list(APPEND doadores_${tipoPch} ${alvo})
      list(APPEND doadores ${alvo})
    endif()
  endforeach()
  list(LENGTH doadores quantos)
  message(STATUS "Precompiled headers: ${quantos} (${doadores})")
endfunction()
