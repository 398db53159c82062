#pragma once
// The grid the invoice lists share over a recordset of ConsultaFacturas:
// aligned by field, then captioned, sized in twips, the ticket description
// and the year hidden, the amount as "#,##0.00".
class ModeloRecordset;
class QTableView;
class Recordset;
class QWidget;

QTableView* GridFacturas(QWidget* pantalla, Recordset* rs, ModeloRecordset** modelo, int anchoFecha, int anchoCliente);
// After each opening of the recordset; it acts once, when the columns first come.
void AjustaGridFacturas(QTableView* grid, ModeloRecordset* modelo);
