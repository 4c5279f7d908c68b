#pragma once
// The tab "Carga Inicial" of the route screen: product groups and vehicles chosen by check marks,
// the clients with orders in the load period, and their loads to the company's route planner
// (PathFind or Roadnet files, Ravex 2.0 vehicle sends). Built into the screen's inner tabs.

#include "remessa_consultas.h"

#include "db/query.h"

class QPushButton;
class QSortFilterProxyModel;
class QTableView;
class TF_IntegracaoPedidosRoteirizacao;

namespace platform::ui {
class QueryGridModel;
}

class CargaInicial {
public:
    explicit CargaInicial(TF_IntegracaoPedidosRoteirizacao& Tela);
    ~CargaInicial();
    CargaInicial(const CargaInicial&) = delete;
    CargaInicial& operator=(const CargaInicial&) = delete;

    // One grid of the tab: the view, its model over the list, the view's sorting.
    struct Grade {
        QTableView* view = nullptr;
        platform::ui::QueryGridModel* modelo = nullptr;
        QSortFilterProxyModel* ordem = nullptr;
    };

    ConsultasRemessa Consultas;
    platform::db::Query qryProdutos;  // active product groups with their family
    platform::db::Query qryVeiculos;  // active vehicles with model, owner and denomination
    platform::db::Query& Q_CargaIinicialCliente = Consultas.Q_CargaIinicialCliente;

    Grade produtos, veiculos, clientes;
    QPushButton* btnSelecionarTodosProdutos = nullptr;
    QPushButton* btnDesmarcarTodosProdutos = nullptr;
    QPushButton* btnInverterSelecaoProdutos = nullptr;
    QPushButton* btnCargaProdutos = nullptr;  // "Gerar Carga"
    QPushButton* btnSelecionarTodosVeiculos = nullptr;
    QPushButton* btnDesmarcarTodosVeiculos = nullptr;
    QPushButton* btnInverterSelecaoVeiculos = nullptr;
    QPushButton* btnCargaVeiculos = nullptr;  // "Gerar Carga", "Enviar" for Ravex 2.0
    QPushButton* SpeedButton2 = nullptr;      // "Gerar Carga" of the clients

    // Modo 0 unmarks, 1 marks, 2 inverts the rows the grid shows.
    void alterarSelecaoCargaInicial(Grade& Grid, int Modo);
    void btnCargaProdutosClick();
    void btnCargaVeiculosClick();
    void SpeedButton2Click();
    // Opens the clients list for the chosen company and the load period.
    void localizarClientesCargaInicial();
    // Opens the list of the inner tab in front, the first time only.
    void abreListaDaAba();
    // The "ID Ravex" column and the caption of the vehicles' button follow the layout.
    void aplicaLayout();

private:
    bool pergunta(const QString& texto);
    // The question, the progress panel, the IN-list keys of the grid's marked rows; false when the
    // user said No or nothing is marked ("... selecionar ao menos um <Recusa>..." shown).
    bool preparaCarga(Grade& g, const QString& Pergunta, const QString& Recusa,
                      int (*preenche)(const platform::db::Query&, const QList<int>&));
    QString pasta() const;
    int empresa() const;
    bool roadnet() const;
    void abre(Grade& g);

    TF_IntegracaoPedidosRoteirizacao& tela_;
    bool clientesAbertos_ = false;
};
