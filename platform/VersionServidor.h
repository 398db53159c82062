#pragma once
// The oldest server the program takes. A COMMIT whose answer is lost is
// asked about with pg_current_xact_id and pg_xact_status, which older
// servers lack: opening one (Conexion::Open) throws ErrorBD naming the
// version it has and the one needed.
namespace VersionServidor {
constexpr int Minima = 130000; // as server_version_num gives it
// Tests: every server opened from now on answers `version` as its own
// (0: its real one).
void Finge(int version);
}
