#pragma once
// The importer windows of planned routes (PathFind and Roadnet files, the Visilog service): the
// import's inconsistencies ("Pedido", "Placa", "Mensagem") and their export to a workbook. Each
// planner's window owns its importer and runs it; the route screen shows the window when the
// import stopped on inconsistencies.

#include "C_Form5.h"
#include "retorno_pathfind.h"
#include "retorno_roadnet.h"
#include "retorno_visilog.h"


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

    // ID_TIPO_DESPESA_PEDAGIO of the parameter row; 0 when null. Only PathFind posts the toll.
    QVariant idTipoDespesaPedagio = 0;

protected:
    // Before an import: FRETE_PADRAO of the route screen's open parameter row, and this window's
    // exception sink for an error after the commit.
    void prepara(ImportadorRotas& importador);
    // Shows what the import listed; the import's result passes through.
    double mostra(const ImportadorRotas& importador, double resultado);
    // Shows the stored inconsistencies under key 1 by order number, when the import counted any;
    // the import's result passes through.
    double mostraGravadas(double resultado);

private:
    // Rows of "Pedido", "Placa", "Mensagem".
    void lista(const QList<QVariantList>& linhas);

    platform::ui::MemoryTable* qryInconsistencias = nullptr;
    platform::ui::QueryGridModel* modelo_ = nullptr;
};

class TF_ImportacaoPathFindRotas : public ImportacaoRotasForm {
    Q_OBJECT
public:
    explicit TF_ImportacaoPathFindRotas(QWidget* parent = nullptr);

    double processaRetorno(const QString& caminho, int codigo_empresa);
    double processaRetorno14_6(const QString& caminho, int codigo_empresa);

    ImportadorPathFind& importador() { return importador_; }

private:
    ImportadorPathFind importador_;
};

class TF_ImportacaoRoadnetRotas : public ImportacaoRotasForm {
    Q_OBJECT
public:
    explicit TF_ImportacaoRoadnetRotas(QWidget* parent = nullptr);

    double processaRetorno(const QString& caminho, int codigo_empresa);

    ImportadorRoadnet& importador() { return importador_; }

private:
    ImportadorRoadnet importador_;
};

class TF_ImportacaoVisilogRotas : public ImportacaoRotasForm {
    Q_OBJECT
public:
    explicit TF_ImportacaoVisilogRotas(QWidget* parent = nullptr);

    // The service's answer (JSON) for the company.
    double processaRetorno(const QString& arquivoJSon, int codigo_empresa);

    ImportadorVisilog& importador() { return importador_; }

private:
    ImportadorVisilog importador_;
};

extern TF_ImportacaoPathFindRotas* F_ImportacaoPathFindRotas;
extern TF_ImportacaoRoadnetRotas* F_ImportacaoRoadnetRotas;
extern TF_ImportacaoVisilogRotas* F_ImportacaoVisilogRotas;
