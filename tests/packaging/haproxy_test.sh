#!/usr/bin/env bash
# Two schoolserver instances over one database behind HAProxy with the packaged configuration:
# the teachers' requests reach the school while either instance is down, and the keys the
# school hands out never repeat across instances.
set -euo pipefail
bin="$1"
config="$2"
work="$(mktemp -d)"
declare -A pid=()
cleanup() {
  for p in "${pid[@]}"; do kill -9 "$p" 2>/dev/null || true; done
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
fail() {
  echo "FALHOU: $*" >&2
  for log in "$work"/*.log; do echo "== $log" && tail -20 "$log"; done >&2
  exit 1
}

free_port() { python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])'; }
ping() { "$bin/tsmcli" --port "$1" ping >/dev/null 2>&1; }
# Polls the condition for up to 15 s (an instance starting, the balancer's health check).
await() {
  for _ in $(seq 1 150); do
    "$@" && return 0
    sleep 0.1
  done
  return 1
}
start_instance() { # name port [extra...]
  local name="$1" port="$2"
  shift 2
  "$bin/schoolserver" --db "$work/escola.db" --port "$port" "$@" 2>>"$work/$name.log" &
  pid[$name]=$!
  await ping "$port" || fail "a instância $name não respondeu"
}
# A teacher's key through the balancer, on a new connection each time.
next_key() { TSMCLI_PASSWORD=demo01 "$bin/tsmcli" --port "$front" --login 101 call GeradordeID text:CE_PRESENCA; }

p1=$(free_port)
p2=$(free_port)
front=$(free_port)
start_instance escola1 "$p1" --init-demo
start_instance escola2 "$p2"
CADERNAL_ENDERECO="127.0.0.1:$front" CADERNAL_INSTANCIA1="127.0.0.1:$p1" CADERNAL_INSTANCIA2="127.0.0.1:$p2" \
  haproxy -db -f "$config" >"$work/haproxy.log" 2>&1 &
pid[haproxy]=$!
await ping "$front" || fail "o HAProxy não encaminhou"

keys=()
take_keys() {
  local key
  for _ in 1 2 3 4; do
    key=$(next_key) || fail "um pedido pelo HAProxy falhou ($1)"
    keys+=("$key")
  done
}
take_keys "as duas instâncias no ar"
kill -9 "${pid[escola1]}"
take_keys "a instância 1 morta"
start_instance escola1 "$p1"
kill -9 "${pid[escola2]}"
await ping "$front" || fail "o HAProxy não voltou à instância 1"
take_keys "a instância 2 morta"

[ "${#keys[@]}" -eq 12 ] || fail "chaves: ${keys[*]}"
for ((i = 1; i < ${#keys[@]}; i++)); do
  [ "${keys[i]}" -gt "${keys[i - 1]}" ] || fail "chaves repetidas ou fora de ordem: ${keys[*]}"
done
echo "ok: 12 pedidos pelo HAProxy com uma instância de cada vez fora do ar; chaves ${keys[0]}..${keys[11]}"
