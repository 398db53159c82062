#include "platform/Precarga.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QGuiApplication>
#include <QThread>

PrecargaArranque::PrecargaArranque()
    // The font database takes its own lock, so the screens may ask for a
    // font at any moment: they wait until this is done. What is read here
    // serves every thread: the font list, and the faces that stand in for the
    // application's font (each thread loads its own copy of a face's glyphs).
    : m_hilo(QThread::create([] {
        QFontDatabase::families();
        QFontInfo(QGuiApplication::font()).family();
    }))
{
    m_hilo->setObjectName(QStringLiteral("PrecargaArranque"));
    m_hilo->start();
}

PrecargaArranque::~PrecargaArranque()
{
    m_hilo->wait();
    delete m_hilo;
}
