/*
 * Supplies the company selectors' query, limited to companies the permission function accepts.
 */
#include "empresas_permitidas.h"

namespace {

// LPAD also cuts longer texts, so GREATEST keeps 123 from becoming 12.
constexpr auto kEmpresas = R"(
    SELECT E.CODIGO_EMPRESA,
           LPAD(E.CODIGO_EMPRESA, GREATEST(2, LENGTH(E.CODIGO_EMPRESA)), '0') || ' - ' || E.RAZAO_SOCIAL RAZAO_SOCIAL
      FROM TARVO_FIS.EMPRESA E
     WHERE TARVO.PERMISSAO_EMPRESA(E.CODIGO_EMPRESA) = 1
     ORDER BY RAZAO_SOCIAL)";

}  // namespace

QString SqlEmpresasPermitidas() { return QString::fromUtf8(kEmpresas); }
