#pragma once
#include "till/TicketsFrm.h"

// The ticket browser of one article: "Ver" a count "últimos Tickets que
// contengan el artículo", highest number first, of every year; F3 looks the
// article up. Everything else is the date browser's.
class TicketsPorArticuloFrm : public TicketsFrm {
    Q_OBJECT
public:
    explicit TicketsPorArticuloFrm(QWidget* parent = nullptr);
};
