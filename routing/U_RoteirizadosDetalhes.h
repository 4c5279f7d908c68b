#pragma once
// The details of one imported return: its loading lists with their vehicle and, under the list
// the user stands on, its orders in loading order; cross-docking of the lists whose loading has
// not started, when the company works with it.

#include "C_Form5.h"

#include "db/query.h"

class QFrame;
class QLabel;
class QPushButton;
class QSortFilterProxyModel;
class QTableView;

namespace platform::ui {
class QueryGridModel;
}

class TF_RoteirizadosDetalhes : public TF_Single_Form5 {
    Q_OBJECT
public:
    explicit TF_RoteirizadosDetalhes(QWidget* parent = nullptr);

    // The route list; the window shows its current return.
    const platform::db::Query* dsrRetorno = nullptr;

    platform::db::Query qryRomaneios;
    platform::db::Query qryPedidos;

    QLabel* lblRetorno = nullptr;  // "Retorno: "
    QTableView* cxGridPedidos = nullptr;         // the loading lists
    QTableView* cxGridPedidosDetalhe = nullptr;  // the orders of the current list
    QFrame* pnlBotoesSelecao = nullptr;
    QPushButton* b_SelecionarTodos = nullptr;
    QPushButton* b_DesmarcarTodos = nullptr;
    QPushButton* b_InverterSelecao = nullptr;

    void b_SelecionarTodosClick();
    void b_DesmarcarTodosClick();
    void b_InverterSelecaoClick();

protected:
    void FormShow() override;

private:
    QVariant idRetorno() const;
    void abre();
    void abrePedidos();
    // Each mark that differs from the list's CROSS_DOCKING is a change the user asked for.
    void marcasMudaram();
    void mudaCrossDocking(int linha, bool marcado);
    // Every list whose loading has not started gets the mark `novo` makes of its mark.
    void percorre(bool (*novo)(bool marcado));
    void filtraPedidos();

    platform::ui::QueryGridModel* romaneios_ = nullptr;
    platform::ui::QueryGridModel* pedidos_ = nullptr;
    QSortFilterProxyModel* pedidosDaLista_ = nullptr;
    QList<bool> gravadas_;  // CROSS_DOCKING of each list as stored
    bool ajustando_ = false;
};

extern TF_RoteirizadosDetalhes* F_RoteirizadosDetalhes;
