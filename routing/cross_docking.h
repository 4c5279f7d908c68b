#pragma once
// Cross-docking of a loading list: its orders are loaded in their delivery order; clearing it
// loads them in the reverse of their current loading order. Each change is one committed unit.

#include <QtGlobal>

void ligarCrossDocking(qint64 romaneio);
void desligarCrossDocking(qint64 romaneio);
