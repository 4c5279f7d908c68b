#pragma once
// The host's freight-document (CTRC) form. This one declaration serves the host, which builds and
// owns the form, and the freight-print library, which works on the members below through the
// form the host hands it.
//
// Rules for the library's side (a plug-in links no host code): it reads and writes the data
// members, calls platform functions on them and AtualizaFretes (virtual: reached through the
// object's table, so no host symbol is needed), and uses the inline members; it never creates,
// frees or casts the form.

#include "db/query.h"
#include "print/text_page_printer.h"

#include <QDialog>
#include <QList>
#include <QString>
#include <QTableView>
#include <functional>

class QCheckBox;
class QComboBox;
class QPushButton;

namespace platform::db {
class Session;
}
namespace platform::ui {
class DateEdit;
}

// The freight grid over Q_Fretes, several rows selectable at once. Its selection list holds the
// selected rows as bookmarks into Q_Fretes, in the grid's order; reopening Q_Fretes empties it.
class TDBGridFretes : public QTableView {
public:
    TDBGridFretes(platform::db::Query& dataset, QWidget* parent);
    ~TDBGridFretes() override;

    const QList<platform::db::Query::Bookmark>& SelectedRows() const { return selected_; }

    // Host side.
    // Adds the row to the selection or takes it out.
    void SelecionaLinha(int row, bool selecionada = true);
    void LimpaSelecao();
    // The dataset was closed or reopened: shows its rows again, with nothing selected.
    void Recarrega();

private:
    class Modelo;
    void selecaoMudou(const QItemSelection& selected, const QItemSelection& deselected);

    platform::db::Query& dataset_;
    Modelo* modelo_;
    QList<int> linhas_;  // selected rows, in the grid's order
    QList<platform::db::Query::Bookmark> selected_;
};

class TF_Fretes_CTRC : public QDialog {
    Q_OBJECT
public:
    TF_Fretes_CTRC(platform::db::Session& session, int empresa, QWidget* parent = nullptr);
    ~TF_Fretes_CTRC() override;

    // The freight list: parameters EMPRESA, Pendentes, Impressos, Cancelados, DATA_INICIAL, DATA_FINAL.
    platform::db::Query Q_Fretes;
    // One rural property: parameter Propriedade.
    platform::db::Query Q_PropriedadeRural;
    TDBGridFretes* DBGrid1 = nullptr;
    // The text printer the host reserves for freight documents.
    platform::print::TextPagePrinter RDprint1;

    // Filters of the list.
    QComboBox* DBLookupComboBox1 = nullptr;  // company; its item data is the company code
    QCheckBox* cbPendentes = nullptr;
    QCheckBox* cbImpressos = nullptr;
    QCheckBox* cbCancelados = nullptr;
    platform::ui::DateEdit* AdrockDateTimeEdit1 = nullptr;
    platform::ui::DateEdit* AdrockDateTimeEdit2 = nullptr;

    // Reopens Q_Fretes with the filters of the form.
    virtual void AtualizaFretes();

    // Texto with every carriage return and every line feed turned into one blank.
    static QString RemoveQuebrasLinha(const QString& Texto) {
        QString result = Texto;
        for (QChar& c : result)
            if (c == QLatin1Char('\r') || c == QLatin1Char('\n'))
                c = QLatin1Char(' ');
        return result;
    }

    // Host side.
    // Sets the filters without reopening the list.
    void DefineFiltros(int empresa, bool pendentes, bool impressos, bool cancelados, const QDate& dataInicial,
                       const QDate& dataFinal);
    // Selects the listed document with this number; false when the list does not hold it.
    bool SelecionaFrete(qint64 numeroCtrc);
    // The print buttons call this with the name of the library's print export.
    std::function<void(const QString& exportName)> onImprimir;

private:
    void imprime(const QString& exportName);

    QComboBox* cbDestino_ = nullptr;
    QCheckBox* cbVisualizar_ = nullptr;
};
