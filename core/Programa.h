#pragma once
// The program's run, once its QApplication exists: start-up (Main), then the
// event loop until SalirAplicacion ends it. The exit code of the process.
int EjecutaPrograma();
