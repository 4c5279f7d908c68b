#pragma once
// The modal lookup dialogs: a caller's SQL listed in a grid, narrowed by a typed search and
// sorted by a column title; one value of the chosen row comes back.
//
// Three dialogs on one core: TF_PesquisaGlobal5 (search by column and operator, accepts a single
// hit at once, optional order field), TF_PesquisaGlobal2 (the same without either) and
// TF_PesquisaGlobal (the caller's SQL carries the :WordSearch pattern itself).
//
// A screen uses the library's shared instances (library_frame.h):
//
//     const QVariant codigo = F_PesquisaGlobal5->Open(kClientes, 1, 2, 3, pgWordSearch, "NOME");
//     if (!codigo.isNull())   // Null: cancelled
//         ...
//
// Failures of the statement raise to the caller.

#include "db/query.h"
#include "pesquisa_clausulas.h"

#include <QDialog>
#include <QStringList>
#include <QVariant>
#include <exception>
#include <functional>

class QAction;
class QComboBox;
class QGridLayout;
class QLabel;
class QLineEdit;
class QMenu;
class QRadioButton;
class QTableView;
class QToolButton;

namespace platform::ui {
class QueryGridModel;
}

// List only, or list with the search panel.
enum pgStyle { pgSingle, pgWordSearch };

// What every lookup dialog has: the query and its grid, the tool bar, the search panel with the
// typed text, the two menus, and the modal show.
class PesquisaDialogo : public QDialog {
    Q_OBJECT
public:
    ~PesquisaDialogo() override;

    platform::db::Query Query;
    platform::ui::QueryGridModel* DataSource1;

    QWidget* ToolBar1;
    QToolButton* B_OK;
    QToolButton* B_Cancela;
    // The search button: "B_Localiza" or "B_Pesquisa" by dialog.
    QToolButton* B_Busca;
    QToolButton* B_Tabela;
    // The grid: "DBGrid1", or "cxGrid1" in the multi-select dialog.
    QTableView* Grade;
    QWidget* Panel1;
    QLineEdit* Word_Search;

    QMenu* PopupMenu1;
    QAction* Pesquisar1;
    QAction* OK1;
    QAction* Cancela1;
    QMenu* PopupMenu2;
    // The search panel's item: "Localizar1", or "Pesquisar2" in TF_PesquisaGlobal.
    QAction* ItemPainel;

    void B_OKClick();
    void B_CancelaClick();
    void DBGrid1DblClick();
    void DBGrid3D1DblClick();
    void Pesquisar1Click();
    void OK1Click();
    void Cancela1Click();
    // Clicks the search button and puts the focus on the grid.
    void Localizar1Click();
    // Enter clicks the search button.
    void Word_SearchKeyDown(int key);
    void B_SairClick();
    void B_SairClick2();

    // The session the dialog's statements run on: the library's database unless a library gives
    // its own connection.
    using SessaoDaPesquisa = std::function<platform::db::Session&()>;

protected:
    struct Nomes {
        QString grade;          // grid objectName
        QString busca;          // search button objectName
        QString buscaTexto;     // its caption
        QString pesquisar1;     // caption of the F3 item
        QString itemPainel;     // objectName of the search panel's item
    };
    PesquisaDialogo(QWidget* parent, const QString& nome, const Nomes& nomes);

    // The search button's action.
    virtual void Busca() = 0;
    // Runs once the dialog is on screen.
    virtual void FormShow() {}
    // Double click on a grid row.
    virtual void GradeDblClick() { DBGrid1DblClick(); }
    // A click on a column title (model column).
    virtual void TituloClick(int /*coluna*/) {}
    // Column widths after each read of the query.
    virtual void ajustaColunas();

    // Opens the query and reads it into the grid (the grid stands on the first row).
    void abreConsulta();
    void fechaConsulta();
    // Empties the grid when a failure left the query closed.
    void sincronizaGrade();
    // Shows the dialog through the dialog service; a failure of FormShow is raised here.
    int exibeModal();

    QGridLayout* layoutPainel() const { return layoutPainel_; }
    platform::db::Session& sessao() const { return sessao_(); }
    void defineSessao(SessaoDaPesquisa sessao) { sessao_ = std::move(sessao); }

    // The hourglass while it lives.
    struct CursorEspera {
        CursorEspera();
        ~CursorEspera();
        CursorEspera(const CursorEspera&) = delete;
        CursorEspera& operator=(const CursorEspera&) = delete;
    };

    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void executaFormShow();

    QGridLayout* layoutPainel_;
    SessaoDaPesquisa sessao_;
    bool emExibicao_ = false;
    std::exception_ptr falhaAoExibir_;
};

// The dialogs that search on a chosen column with an operator and a case mode, and sort by title.
class PesquisaPorColuna : public PesquisaDialogo {
    Q_OBJECT
public:
    QComboBox* ComboBox1;  // the column
    QComboBox* ComboBox2;  // the operator
    QRadioButton* RadioMaiuscula;
    QRadioButton* RadioMinuscula;
    QRadioButton* RadioIdentico;

    // The condition text of one operator; the value is bound on Query (never written into the text).
    QString Predicado(const QString& operador, const QString& valor);
    // The search button is enabled exactly when there is text to search.
    void Word_SearchChange();

protected:
    PesquisaPorColuna(QWidget* parent, const QString& nome, const Nomes& nomes, const QStringList& operadores);

    // Replaces the search condition with the one the panel describes and binds the typed value.
    void aplicaCondicao();
    // Sorts by the field of a model column (ascending), keeping the condition.
    void ordenaPorColuna(int coluna);
    // The query's field names, read when the dialog opened it.
    QStringList campos_;

    // The shared open of "2" and "5".
    QVariant abre(const QString& SQL, int ResultField, int DefaultField, int DefaultOperator, pgStyle Style,
                  const QString& OrderField);
    bool paraPesquisa_ = false;

private:
    pesquisa::ModoCaixa modoCaixa() const;
    QStringList operadores_;
};

class TF_PesquisaGlobal5 : public PesquisaPorColuna {
    Q_OBJECT
public:
    explicit TF_PesquisaGlobal5(QWidget* parent = nullptr);

    // The ResultField-th value (1-based, with the field's type) of the chosen row; Null on cancel.
    QVariant Open(const QString& SQL, int ResultField, int DefaultField, int DefaultOperator, pgStyle Style,
                  const QString& OrderField);

    void B_LocalizaClick();
    void DBGrid1TitleClick(int coluna);
    void QueryAfterOpen();

protected:
    // The same dialog under another name, on the session a library gives.
    TF_PesquisaGlobal5(QWidget* parent, const QString& nome, SessaoDaPesquisa sessao);

    void Busca() override { B_LocalizaClick(); }
    void FormShow() override;
    void TituloClick(int coluna) override { DBGrid1TitleClick(coluna); }
};

class TF_PesquisaGlobal2 : public PesquisaPorColuna {
    Q_OBJECT
public:
    explicit TF_PesquisaGlobal2(QWidget* parent = nullptr);

    QVariant Open(const QString& SQL, int ResultField, int DefaultField, int DefaultOperator, pgStyle Style);

    void B_PesquisaClick();
    void DBGrid1TitleClick(int coluna);
    void DBGrid1KeyDown(int key);

protected:
    void Busca() override { B_PesquisaClick(); }
    void FormShow() override;
    void TituloClick(int coluna) override { DBGrid1TitleClick(coluna); }
};

class TF_PesquisaGlobal : public PesquisaDialogo {
    Q_OBJECT
public:
    explicit TF_PesquisaGlobal(QWidget* parent = nullptr);

    // Set by the caller before Open, with Query's SQL (which takes the LIKE pattern :WordSearch).
    int ResultField = 1;
    bool WordSearch = false;
    // Every value of the accepted row.
    QVariantList Results;

    QRadioButton* RadioButton1;  // "Conteúdo"
    QRadioButton* RadioButton2;  // "Iniciado por"
    QRadioButton* RadioButton3;  // "Finalizado por"
    QLabel* Label1;

    // The ResultField-th value (1-based) of the chosen row; Null on cancel.
    QVariant Open();
    // The index-th value (1-based) of the accepted row.
    QVariant GetResults(int index) const;

    void B_PesquisaClick();
    void Pesquisar2Click() { Localizar1Click(); }
    void DBGrid1TitleClick(int coluna);

protected:
    void Busca() override { B_PesquisaClick(); }
    void FormShow() override;
    void TituloClick(int coluna) override { DBGrid1TitleClick(coluna); }

private:
    pesquisa::ModoTrecho modoTrecho() const;
};

// Sorts a grid over a query by the field of a model column, switching between ascending and
// descending on each click; a sort that fails to open shows "Erro no filtro!" and puts the old
// SQL back. Nothing happens when the grid's model is no QueryGridModel with a query.
void OrdenaGridPorTitulo(QTableView* Grid, int Column);
