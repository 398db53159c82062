#pragma once
// The grid the invoice lists share over a recordset of ConsultaFacturas:
// aligned by field, then captioned, sized in twips, the ticket description
// and the year hidden, the amount as "#,##0.00".
class ModeloRecordset;
class QTableView;
class Recordset;
class QWidget;

QTableView* GridFacturas(QWidget* pantalla, Recordset* rs, ModeloRecordset** modelo, int anchoFecha, int anchoCliente);
// Again after the recordset was reopened with other columns.
void AjustaGridFacturas(QTableView* grid, ModeloRecordset* modelo);
