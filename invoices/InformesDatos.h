#pragma once
// The queries of the report screens. Each is written once and runs on both
// engines; typed values reach them parsed (dates, numbers) or quoted.
#include <QDate>
#include <QString>

// Sales of this till dated from `desde` to `hasta` (both included), whatever
// their numbering year, each ticket with its lines: NUM_TICKET, FECHA,
// DESC_TICKET, TOTAL_TICKET, TIPO, CLIENTE, DEPENDIENTE, FORMA_PAGO,
// COD_ARTICULO, DESC_ART, CANTIDAD, IMPORTE, TOTAL, then ANHO. `condicion`
// adds to the where clause; `orden` is the order list, the year always
// coming before the ticket number.
QString ConsultaVentas(const QDate& desde, const QDate& hasta, const QString& condicion, const QString& orden);
// The order lists of the sales reports' buttons ("Nº Ticket", "Cliente",
// "Forma Pago", "Dependiente").
QString OrdenVentas(int boton);

// The per-clerk report: the sales query restricted to tickets of at least
// `minimo` and of clerk `dependiente` when given (both parsed as numbers;
// throws ErrorBD for a text that is none), grouped by clerk name first.
QString ConsultaVentasDependiente(const QDate& desde, const QDate& hasta, const QString& minimo, const QString& dependiente,
                                  int boton);

// Article statistics of this till in the range: COD_ARTICULO, DESCRIPCION,
// TOTAL_COMPRADO, TOTAL_VENDIDO, RENTABILIDAD, UNIDADES; articles whose
// units net to zero are left out, and those without purchase price too when
// `sinCompra`. `boton` 0 orders by description, 1 by units.
QString ConsultaEstadisticas(const QDate& desde, const QDate& hasta, bool sinCompra, int boton);

// The catalogue for the inventory: COD_ARTICULO, DESCRIPCION, PRECIO_COMPRA,
// PRECIO_VENTA, MARGEN, STOCK, STOCK_MIN, FECHA_ALTA, FECHA_BAJA, PROVEEDOR;
// codes whose first characters (as many as the range's codes have) lie
// between `desde` and `hasta` when both are given. `boton`: code,
// description, stock or supplier.
QString ConsultaInventario(const QString& desde, const QString& hasta, int boton);

// Customers (or suppliers) between two codes when both are given, ten
// columns: code, surnames (trade name), name (a blank for suppliers), tax
// id, address, town, province, phone, fax, date added. `boton`: code,
// surnames, town. Codes parsed as numbers (throws ErrorBD otherwise).
QString ConsultaTerceros(bool proveedores, const QString& desde, const QString& hasta, int boton);
