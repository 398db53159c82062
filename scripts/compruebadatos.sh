#!/usr/bin/env bash
# Data code knows no widget: fails, naming the file and line, when a data
# module includes a widget header or a header of ours that brings one (directly
# or through the headers it includes, like core/GeneralMod.h or a screen's
# *Frm.h). Data modules are the *Datos* and *Mod files of the program's folders
# and platform/ but for its screen pieces listed below.
set -euo pipefail
cd "$(dirname "$0")/.."

# The files of platform/ that are screen pieces: the message boxes and the
# notice of a wait, the report viewer, the grid over a recordset and its
# model, and the editing of typed text.
PIEZAS_PANTALLA=(
  platform/Mensajes.cpp platform/AvisoEspera.cpp
  platform/VisorInforme.h platform/VisorInforme.cpp
  platform/ModeloRecordset.h platform/ModeloRecordset.cpp
  platform/RejillaRecordset.h platform/RejillaRecordset.cpp
  platform/TextoTecleado.cpp
)
# The header screens include to have both halves of the shared procedures
# (named like a data module, it is none).
CABECERAS_PANTALLA=(core/GeneralMod.h)

cabeceras_qt=$(qtpaths6 --query QT_INSTALL_HEADERS 2>/dev/null || qmake6 -query QT_INSTALL_HEADERS 2>/dev/null || true)
if [ ! -d "$cabeceras_qt/QtWidgets" ]; then
  echo "compruebadatos: no se encuentran las cabeceras de QtWidgets ($cabeceras_qt)" >&2
  exit 2
fi
declare -A widget=()
for f in "$cabeceras_qt"/QtWidgets/Q*; do
  n=${f##*/}
  [[ $n == *.* ]] || widget[$n]=1
done
for n in QtWidgets QAbstractPrintDialog QPrintDialog QPrintPreviewDialog QPrintPreviewWidget QPageSetupDialog; do
  widget[$n]=1
done

# The project header an include line names, into $r: from the root, or beside
# the file; empty for none.
resuelve() {
  local desde=$1 nombre=$2
  r=""
  if [ -f "$nombre" ]; then r=$nombre
  elif [ -f "${desde%/*}/$nombre" ]; then r=${desde%/*}/$nombre
  fi
}

mapfile -t ficheros < <(git ls-files --cached --others --exclude-standard -- '*.h' '*.cpp' | grep -v -e '/tests/' -e '^bench/' -e '^testsupport/')
# Every include line of those files, read once: "file:line:text".
mapfile -t lineas < <(grep -H -n -E '^[[:space:]]*#[[:space:]]*include' "${ficheros[@]}")
declare -A incluye=() # file -> "name line|name line|..." of its project includes
declare -A trae=()    # header -> the widget header it brings, through which
for e in "${lineas[@]}"; do
  f=${e%%:*}; resto=${e#*:}; linea=${resto%%:*}; texto=${resto#*:}
  if [[ $texto =~ ^[[:space:]]*#[[:space:]]*include[[:space:]]*\<([^\>]+)\> ]]; then
    n=${BASH_REMATCH[1]##*/}
    [ -n "${widget[$n]:-}" ] && [[ $f == *.h ]] && [ -z "${trae[$f]:-}" ] && trae[$f]="<${BASH_REMATCH[1]}>"
  elif [[ $texto =~ ^[[:space:]]*#[[:space:]]*include[[:space:]]*\"([^\"]+)\" ]]; then
    resuelve "$f" "${BASH_REMATCH[1]}"
    [ -n "$r" ] && incluye[$f]+="$r $linea|"
  fi
done

# Headers that bring a widget through another header, until nothing changes.
cambia=1
while ((cambia)); do
  cambia=0
  for f in "${ficheros[@]}"; do
    [[ $f == *.h ]] && [ -z "${trae[$f]:-}" ] || continue
    IFS='|' read -ra inc <<<"${incluye[$f]:-}"
    for e in "${inc[@]}"; do
      r=${e% *}
      if [ -n "${trae[$r]:-}" ]; then trae[$f]="$r"; cambia=1; break; fi
    done
  done
done

es_pieza() { local p; for p in "${PIEZAS_PANTALLA[@]}" "${CABECERAS_PANTALLA[@]}"; do [ "$p" = "$1" ] && return 0; done; return 1; }
es_dato() {
  local f=$1 n=${1##*/}
  es_pieza "$f" && return 1
  [[ $f == platform/* ]] && return 0
  [[ $n == *Frm* ]] && return 1
  [[ $n == *Datos* || $n == *Mod.cpp || $n == *Mod.h ]]
}

fallos=0
for e in "${lineas[@]}"; do
  f=${e%%:*}; resto=${e#*:}; linea=${resto%%:*}; texto=${resto#*:}
  es_dato "$f" || continue
  if [[ $texto =~ ^[[:space:]]*#[[:space:]]*include[[:space:]]*\<([^\>]+)\> ]] && [ -n "${widget[${BASH_REMATCH[1]##*/}]:-}" ]; then
    echo "$f:$linea: el código de datos incluye la cabecera de widgets <${BASH_REMATCH[1]}>"
    fallos=1
  elif [[ $texto =~ ^[[:space:]]*#[[:space:]]*include[[:space:]]*\"([^\"]+)\" ]]; then
    resuelve "$f" "${BASH_REMATCH[1]}"
    if [ -n "$r" ] && [ -n "${trae[$r]:-}" ]; then
      echo "$f:$linea: el código de datos incluye $r, que trae widgets (por ${trae[$r]})"
      fallos=1
    fi
  fi
done
exit $fallos
