#pragma once
#include <QString>
#include <QStringList>
#include <functional>

// Message boxes in the classic form: buttons and icon in one value, the
// answer as a number. Every box of the program goes through MsgBox so that
// tests can answer them.
enum : int {
    vbOKOnly = 0, vbOKCancel = 1, vbAbortRetryIgnore = 2, vbYesNoCancel = 3, vbYesNo = 4, vbRetryCancel = 5,
    vbCritical = 16, vbQuestion = 32, vbExclamation = 48, vbInformation = 64,
    vbDefaultButton1 = 0, vbDefaultButton2 = 256, vbDefaultButton3 = 512,
};
enum : int { vbOK = 1, vbCancel = 2, vbAbort = 3, vbRetry = 4, vbIgnore = 5, vbYes = 6, vbNo = 7 };

// The program's title, used when a box names no title of its own.
inline const char* const TituloPrograma = "Torvanela";

// `detalles`, when given, is kept out of the message and shown only on
// asking ("Mostrar detalles…"): an engine's own text, for whoever supports
// the shop, under a sentence the cashier can read.
int MsgBox(const QString& texto, int botones = vbOKOnly, const QString& titulo = QString(),
           const QString& detalles = QString());
// Returns the text typed, or an empty text when cancelled.
QString InputBox(const QString& texto, const QString& titulo = QString(), const QString& defecto = QString());

// A replacement for the real boxes (tests). Cleared with nullptr.
using RespuestaMsgBox = std::function<int(const QString& texto, int botones, const QString& titulo)>;
using RespuestaInputBox = std::function<QString(const QString& texto, const QString& titulo, const QString& defecto)>;
void InstalaRespuestas(RespuestaMsgBox msg, RespuestaInputBox input = nullptr);
// The details of the box being answered, for a replacement that records them.
QString DetallesMsgBox();
// A box asked while a transaction guard (Transaccion) lives: one that only
// tells (vbOKOnly) is kept and shown, in order, once the last guard has
// gone; a question is asked, but noted as a fault. The questions noted
// since the last call, which forgets them (tests).
QStringList MensajesEnTransaccion();
// Shows the kept boxes, when no guard lives (the last guard to go posts
// this to the event loop; a box shown after it calls it first).
void MuestraMensajesAplazados();
