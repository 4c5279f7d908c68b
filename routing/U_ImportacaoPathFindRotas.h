#pragma once
// The importer windows of planned routes: the import's inconsistencies ("Pedido", "Placa",
// "Mensagem"), kept in memory, and their export to a workbook. Each planner's window owns its
// importer and runs it; the route screen shows the window when the import stopped on inconsistencies.

#include "C_Form5.h"
#include "retorno_pathfind.h"


class QPushButton;
class QTableView;

namespace platform::ui {
class MemoryTable;
class QueryGridModel;
}

class ImportacaoRotasForm : public TF_Single_Form5 {
    Q_OBJECT
public:
    ImportacaoRotasForm(const QString& nome, const QString& titulo, QWidget* parent);

    QTableView* cxGridPendentes = nullptr;
    QPushButton* btnExportarExcel = nullptr;  // hint "Exportar"

    void btnExportarExcelClick();

protected:
    // Shows what the import listed; the import's result passes through.
    double mostra(const ImportadorRotas& importador, double resultado);

private:
    platform::ui::MemoryTable* qryInconsistencias = nullptr;
    platform::ui::QueryGridModel* modelo_ = nullptr;
};

class TF_ImportacaoPathFindRotas : public ImportacaoRotasForm {
    Q_OBJECT
public:
    explicit TF_ImportacaoPathFindRotas(QWidget* parent = nullptr);

    // ID_TIPO_DESPESA_PEDAGIO of the parameter row; 0 when null.
    QVariant idTipoDespesaPedagio = 0;

    double processaRetorno(const QString& caminho, int codigo_empresa);
    double processaRetorno14_6(const QString& caminho, int codigo_empresa);

    ImportadorPathFind& importador() { return importador_; }

private:
    void prepara();
    ImportadorPathFind importador_;
};

extern TF_ImportacaoPathFindRotas* F_ImportacaoPathFindRotas;
