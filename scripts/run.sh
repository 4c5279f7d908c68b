#!/usr/bin/env bash
# Sets up, builds, creates the demo database when it is missing, and runs the host program on it.
# Without a display and without arguments it runs the main jobs headless on the demo instead: the
# delivery map as PDF and the freight documents of both layouts as text and PDF, in build/demo/out/.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
bash scripts/build.sh
demo_dir="${TARVO_DEMO_DIR:-build/demo}"
demo="$demo_dir/tarvo-demo.db"
mkdir -p "$demo_dir"
settings="$demo_dir/tarvo.ini"
bash scripts/demo-settings.sh "$settings"
export TARVO_SETTINGS="$settings"
host=build/bin/tarvo-host
if [ ! -s "$demo" ]; then
    "$host" --db "$demo" --init-demo
fi
if [ $# -gt 0 ] || [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ]; then
    exec "$host" --db "$demo" "$@"
fi

out="$demo_dir/out"
mkdir -p "$out"
export QT_QPA_PLATFORM=offscreen
echo "Sem tela gráfica (DISPLAY): os trabalhos principais rodam sem janela sobre o banco de demonstração."
script="$out/mapa-entregas.roteiro"
cat > "$script" <<SCRIPT
on-show "Visualização"
  export-pdf "$out/mapa-entregas.pdf"
end
click B_Visualiza
SCRIPT
"$host" --db "$demo" --company 1 --plugin libQuarnet_2.so --call Ex_F_RMapaEntregas --modal \
    --ui-script "$script" --messages "$out/mapa-entregas.mensagens.txt"
echo "Mapa de entregas: $out/mapa-entregas.pdf"
freights=$("$host" --db "$demo" --sql "select NUMERO_CTRC from TARVO_VEN.FRETE_CTRC where CODIGO_EMPRESA = 1 and SITUACAO <> 'C' order by NUMERO_CTRC" | tail -n +2 | paste -sd, -)
for job in lindamar:ex_Impressao_Frete_CTRC_Lindamar corvessa:ex_impressao_frete_ctrc_corvessa; do
    name=${job%%:*}
    for kind in txt pdf; do
        file="$out/fretes-$name.$kind"
        "$host" --db "$demo" --company 1 --plugin libQuarnet_2.so --call "${job#*:}" \
            --freight-select "$freights" --print-to "$file" --messages "$out/fretes-$name.mensagens.txt"
        echo "Conhecimentos de frete ($name): $file"
    done
done
