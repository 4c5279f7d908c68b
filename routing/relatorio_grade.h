#pragma once
// A report of what a grid shows: its shown columns (titles as header) and its shown rows, in the
// view's order, with the texts the cells show.

#include "report/page_model.h"

class QTableView;

// Landscape A4, margins of 12.7 mm, grey title shading, columns sharing the page width in
// proportion to their longest text.
platform::report::Document RelatorioGrade(const QTableView& Grade, const QString& Titulo);
