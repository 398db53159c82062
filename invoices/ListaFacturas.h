#pragma once
// The grid the invoice lists share over a recordset of ConsultaFacturas:
// aligned by field, then captioned, sized to what it shows, the ticket
// description and the year hidden, the amount as "#,##0.00".
class ModeloRecordset;
class QComboBox;
class QString;
class QTableView;
class Recordset;
class QWidget;

// The list screen's grid made an invoice grid.
void PreparaGridFacturas(QTableView* grid, ModeloRecordset* modelo);
// After each opening of the recordset; it acts once, when the columns first come.
void AjustaGridFacturas(QTableView* grid, ModeloRecordset* modelo);

// The series box CmbSerie: "A" for ordinary invoices, "B" for credit notes.
QComboBox* CreaSerieFacturas(QWidget* pantalla);

// Opens the invoice of the recordset's current row, in the series given;
// with no row current it tells the user so.
void VerFacturaActual(const Recordset& rs, const QString& serie);
