#pragma once
// The window of the taxpayer-registry check that "Gerar" runs before a first hand-over: it checks
// the clients of the marked pending orders as it is shown and lists the result per order.

#include "C_Form5.h"
#include "consulta_sefaz_pedidos.h"
#include "progresso.h"

#include <QElapsedTimer>
#include <memory>

class QLabel;
class QProgressBar;
class QTableView;
class TF_SEFAZ;

namespace platform::ui {
class QueryGridModel;
}

// The marks of a grid model's check column.
class MarcasDaGrade : public MarcasPedidos {
public:
    explicit MarcasDaGrade(platform::ui::QueryGridModel& modelo) : modelo_(modelo) {}
    bool marcado(int linha) const override;
    void desmarca(int linha) override;

private:
    platform::ui::QueryGridModel& modelo_;
};

class TF_ConsultaClienteSefazMultiSelecao : public TF_Single_Form5, public Progresso {
    Q_OBJECT
public:
    // `pedidos` and `marcas`: the route screen's pending list and its marks, read and changed by the
    // check; they outlive the window.
    TF_ConsultaClienteSefazMultiSelecao(QWidget* owner, const platform::db::Query& pedidos, MarcasPedidos& marcas);
    ~TF_ConsultaClienteSefazMultiSelecao() override;

    // The whole step of "Gerar": creates the window with `owner` as owner, runs the check and
    // releases the window, also when the check fails.
    static void executa(QWidget* owner, const platform::db::Query& pedidos, MarcasPedidos& marcas);

    QLabel* lblConsultandoPedido = nullptr;
    QProgressBar* barraProgressoConsulta = nullptr;
    QTableView* grdPedidos = nullptr;
    platform::ui::MemoryTable* memPedidos = nullptr;

    bool bloqueado = false;
    double qtdeNaoConsultado = 0;

    // Shows the window modally when a marked row needs the check; otherwise clears the results.
    void gerenciaConsultaClienteSefaz();
    void consultarDadosSefaz();
    // Release of orders without the check: only for a user allowed to, who confirms their password.
    bool validarPedidosSemConsulta();

    // Progresso: the label and bar of the window.
    void inicia(int total, const QString& texto) override;
    void avanca(const QString& texto = {}) override;
    void posiciona(int posicao, const QString& texto = {}) override;
    void termina() override;

protected:
    void FormShow() override;

private:
    const platform::db::Query& pedidos_;
    MarcasPedidos& marcas_;
    std::unique_ptr<TF_SEFAZ> F_SEFAZ;
    std::unique_ptr<ConsultaSefazPedidos> consulta_;
    platform::ui::QueryGridModel* modelo_ = nullptr;
    // The last step told and when the bar and label last showed it.
    int posicao_ = 0;
    QString texto_;
    QElapsedTimer pintado_;
    void mostraProgresso();
};
