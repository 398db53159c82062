#include "RejillaRecordset.h"

#include <QHeaderView>

RejillaRecordset::RejillaRecordset(QWidget* parent)
    : QTableView(parent)
{
    setVerticalScrollMode(ScrollPerItem);
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
}
