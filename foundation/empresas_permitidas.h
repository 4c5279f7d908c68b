#pragma once
// The company list of the screens' company selectors.

#include <QString>

// CODIGO_EMPRESA and RAZAO_SOCIAL ("07 - NAME": the code with at least two digits, all of them
// when it has more) of every company the user may work with, ordered by that text.
QString SqlEmpresasPermitidas();
