#include "Mensajes.h"
#include "MensajesAplazados.h"
#include "Transaccion.h"

#include <QApplication>
#include <QInputDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QScopeGuard>
#include <QTimer>

#include <utility>

namespace {
RespuestaMsgBox g_msg;
RespuestaInputBox g_input;
QString g_detalles; // of the box being answered
QStringList g_enTransaccion; // questions asked while a transaction was open

// A box that only tells, kept until the transaction has ended.
struct Aplazado {
    QString texto;
    int botones;
    QString titulo;
    QString detalles;
};
thread_local QList<Aplazado> g_aplazados;
thread_local bool g_programados = false; // their showing is posted to the event loop
thread_local bool g_mostrandoAplazados = false;

// A box waits on the user for as long as the user takes; a transaction open
// meanwhile holds its locks, and every till needing them, as long. A
// question cannot wait: it is noted as the fault it is.
void notaTransaccion(const QString& texto)
{
    g_enTransaccion << texto;
    qWarning("Pregunta con una transacción abierta: %s", qPrintable(texto));
}

QWidget* ventanaActiva()
{
    return QApplication::activeWindow();
}
}

void InstalaRespuestas(RespuestaMsgBox msg, RespuestaInputBox input)
{
    g_msg = std::move(msg);
    g_input = std::move(input);
}

QString DetallesMsgBox()
{
    return g_detalles;
}

QStringList MensajesEnTransaccion()
{
    return std::exchange(g_enTransaccion, {});
}

void ProgramaMensajesAplazados()
{
    if (g_aplazados.isEmpty() || std::exchange(g_programados, true))
        return;
    QTimer::singleShot(0, [] {
        g_programados = false;
        MuestraMensajesAplazados();
    });
}

bool HayMensajesAplazados()
{
    return !g_aplazados.isEmpty();
}

void MuestraMensajesAplazados()
{
    // Each kept box shown goes through MsgBox, which would show the rest
    // before it.
    if (g_mostrandoAplazados)
        return;
    g_mostrandoAplazados = true;
    const auto fin = qScopeGuard([] { g_mostrandoAplazados = false; });
    while (!g_aplazados.isEmpty() && !Transaccion::HayAbierta()) {
        const Aplazado a = g_aplazados.takeFirst();
        MsgBox(a.texto, a.botones, a.titulo, a.detalles);
    }
}

int MsgBox(const QString& texto, int botones, const QString& titulo, const QString& detalles)
{
    if (Transaccion::HayAbierta()) {
        if ((botones & 0x7) == vbOKOnly) {
            g_aplazados.append({texto, botones, titulo, detalles});
            return vbOK;
        }
        notaTransaccion(texto);
    } else {
        MuestraMensajesAplazados(); // what was told earlier comes first
    }
    const QString tituloFinal = titulo.isEmpty() ? QString::fromLatin1(TituloPrograma) : titulo;
    if (g_msg) {
        const QString antes = std::exchange(g_detalles, detalles); // a box may be asked while answering another
        const int r = g_msg(texto, botones, tituloFinal);
        g_detalles = antes;
        return r;
    }

    QMessageBox caja(ventanaActiva());
    caja.setWindowTitle(tituloFinal);
    caja.setText(texto);
    if (!detalles.isEmpty())
        caja.setDetailedText(detalles);
    switch (botones & 0x70) {
    case vbCritical: caja.setIcon(QMessageBox::Critical); break;
    case vbQuestion: caja.setIcon(QMessageBox::Question); break;
    case vbExclamation: caja.setIcon(QMessageBox::Warning); break;
    case vbInformation: caja.setIcon(QMessageBox::Information); break;
    default: caja.setIcon(QMessageBox::NoIcon); break;
    }
    struct Boton { QString texto; int respuesta; QMessageBox::ButtonRole rol; };
    QList<Boton> lista;
    switch (botones & 0x7) {
    case vbOKCancel: lista = {{QStringLiteral("Aceptar"), vbOK, QMessageBox::AcceptRole}, {QStringLiteral("Cancelar"), vbCancel, QMessageBox::RejectRole}}; break;
    case vbAbortRetryIgnore: lista = {{QStringLiteral("&Anular"), vbAbort, QMessageBox::RejectRole}, {QStringLiteral("&Reintentar"), vbRetry, QMessageBox::AcceptRole}, {QStringLiteral("&Omitir"), vbIgnore, QMessageBox::AcceptRole}}; break;
    case vbYesNoCancel: lista = {{QStringLiteral("&Sí"), vbYes, QMessageBox::YesRole}, {QStringLiteral("&No"), vbNo, QMessageBox::NoRole}, {QStringLiteral("Cancelar"), vbCancel, QMessageBox::RejectRole}}; break;
    case vbYesNo: lista = {{QStringLiteral("&Sí"), vbYes, QMessageBox::YesRole}, {QStringLiteral("&No"), vbNo, QMessageBox::NoRole}}; break;
    case vbRetryCancel: lista = {{QStringLiteral("&Reintentar"), vbRetry, QMessageBox::AcceptRole}, {QStringLiteral("Cancelar"), vbCancel, QMessageBox::RejectRole}}; break;
    default: lista = {{QStringLiteral("Aceptar"), vbOK, QMessageBox::AcceptRole}}; break;
    }
    QList<QPushButton*> pulsadores;
    for (const auto& b : lista)
        pulsadores << caja.addButton(b.texto, b.rol);
    const int porDefecto = (botones & vbDefaultButton3) ? 2 : (botones & vbDefaultButton2) ? 1 : 0;
    caja.setDefaultButton(pulsadores.value(porDefecto, pulsadores.first()));
    caja.exec();
    const int i = int(pulsadores.indexOf(static_cast<QPushButton*>(caja.clickedButton())));
    if (i < 0) // closed with Esc or the window's cross
        return (botones & 0x7) == vbOKOnly ? vbOK : (botones & 0x7) == vbYesNo ? vbNo : vbCancel;
    return lista[i].respuesta;
}

QString InputBox(const QString& texto, const QString& titulo, const QString& defecto)
{
    if (Transaccion::HayAbierta())
        notaTransaccion(texto);
    const QString tituloFinal = titulo.isEmpty() ? QString::fromLatin1(TituloPrograma) : titulo;
    if (g_input)
        return g_input(texto, tituloFinal, defecto);
    bool aceptado = false;
    const QString r = QInputDialog::getText(ventanaActiva(), tituloFinal, texto, QLineEdit::Normal, defecto, &aceptado);
    return aceptado ? r : QString();
}
