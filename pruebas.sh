#!/usr/bin/env bash
# Installs what is missing, builds, starts a throwaway PostgreSQL and runs every test.
set -euo pipefail
cd "$(dirname "$0")"
scripts/dependencias.sh
scripts/compila.sh
scripts/compruebaodr.sh
scripts/compruebadatos.sh

export XDG_RUNTIME_DIR=$(mktemp -d); chmod 700 "$XDG_RUNTIME_DIR"
PGBIN=/usr/lib/postgresql/15/bin
PGDIR=$(mktemp -d -t pg.XXXXXX)
COMO=()
if [ "$(id -u)" -eq 0 ]; then chown postgres:postgres "$PGDIR"; COMO=(runuser -u postgres --); fi
PGPORT=55432; while (exec 3<>/dev/tcp/127.0.0.1/$PGPORT) 2>/dev/null; do PGPORT=$((PGPORT+1)); done
"${COMO[@]}" "$PGBIN/initdb" -D "$PGDIR/data" -U postgres -A trust -E UTF8 --no-sync >"$PGDIR/initdb.log" 2>&1
"${COMO[@]}" "$PGBIN/pg_ctl" -D "$PGDIR/data" -l "$PGDIR/server.log" -w -t 60 \
  -o "-c listen_addresses=127.0.0.1 -p $PGPORT -k $PGDIR -c fsync=off -c max_connections=200" start >/dev/null
PGPID=$(head -1 "$PGDIR/data/postmaster.pid")
para_pg() { kill -INT "$PGPID" 2>/dev/null || true; for _ in $(seq 50); do [ -e "$PGDIR/data/postmaster.pid" ] || break; sleep 0.2; done; }
trap para_pg EXIT
export TORVANELA_TEST_PG="postgresql://postgres@127.0.0.1:$PGPORT/postgres"

cd build
ctest --output-on-failure --no-tests=error -j "$(nproc)" "$@"
