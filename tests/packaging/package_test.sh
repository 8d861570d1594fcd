#!/usr/bin/env bash
# Packs this build with cpack, then checks each package's control data and unpacks it into a
# throwaway root: the server's service, settings and scripts, and programs that start.
set -euo pipefail
build="$1"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

fail() { echo "FALHOU: $*" >&2; exit 1; }

(cd "$build" && cpack -B "$work/out" >"$work/cpack.log" 2>&1) || { cat "$work/cpack.log"; fail "cpack"; }
server_deb=$(ls "$work"/out/cadernal-servidor_*.deb) || fail "pacote do servidor"
client_deb=$(ls "$work"/out/cadernal_*.deb) || fail "pacote do cliente"

# The server: its own user, a random connection password, the service enabled; /etc kept.
field() { dpkg-deb -f "$1" "$2"; }
[[ "$(field "$server_deb" Depends)" == *adduser* ]] || fail "o servidor depende de adduser"
[[ "$(field "$server_deb" Depends)" == *libsqlite3* ]] || fail "dependências das bibliotecas"
mkdir "$work/control"
dpkg-deb -e "$server_deb" "$work/control"
grep -qx '/etc/cadernal/schoolserver.conf' "$work/control/conffiles" || fail "conffiles"
grep -q 'adduser --system' "$work/control/postinst" || fail "postinst cria o usuário"
grep -q 'openssl req -x509' "$work/control/postinst" || fail "postinst gera o certificado TLS"
[[ "$(field "$server_deb" Depends)" == *openssl* ]] || fail "o servidor depende de openssl"
[ -x "$work/control/postinst" ] && [ -x "$work/control/prerm" ] || fail "scripts executáveis"

root="$work/root"
dpkg-deb -x "$server_deb" "$root"
dpkg-deb -x "$client_deb" "$root"
unit="$root/usr/lib/systemd/system/cadernal-schoolserver.service"
[ -f "$unit" ] || fail "unidade do systemd"
grep -q '^User=cadernal$' "$unit" || fail "o serviço roda como cadernal"
grep -q '^ExecStart=/usr/bin/schoolserver --db /var/lib/cadernal/.* --tls-cert /etc/cadernal/servidor.crt' "$unit" ||
  fail "ExecStart com TLS"
[ -f "$root/etc/cadernal/schoolserver.conf" ] || fail "configuração em /etc"
[ -f "$root/usr/share/doc/cadernal-servidor/haproxy/cadernal.cfg" ] || fail "exemplo do HAProxy"
"$root/usr/bin/schoolserver" --help | grep -q 'Uso: schoolserver' || fail "schoolserver --help"
"$root/usr/bin/tsmcli" --help | grep -q 'Uso: tsmcli' || fail "tsmcli --help"

# The client: the program, its menu entry and icon.
[ -x "$root/usr/bin/cadernal" ] || fail "programa do professor"
grep -q '^Exec=cadernal$' "$root/usr/share/applications/cadernal.desktop" || fail "entrada de menu"
[ -f "$root/usr/share/icons/hicolor/scalable/apps/cadernal.svg" ] || fail "ícone"
if command -v desktop-file-validate >/dev/null; then
  desktop-file-validate "$root/usr/share/applications/cadernal.desktop" || fail "entrada de menu inválida"
fi
echo "pacotes conferidos: $(basename "$server_deb") $(basename "$client_deb")"
