#pragma once
// A vertical grid over one row of a dataset: bold category rows, collapsible, holding editor rows;
// each editor row is a caption beside a data control bound to a column. Rows are named: the
// focused row's name is the grid's property "focusedRow" (what the editor's focusing and the
// script driver read). A row that is off is read-only and shown in grey.

#include "ui/data_controls.h"

#include <QHash>
#include <QTreeWidget>
#include <functional>

class GradeVertical : public QTreeWidget {
    Q_OBJECT
public:
    explicit GradeVertical(QWidget* parent = nullptr);

    // A category row under `pai` (a category, or the top when empty).
    void categoria(const QString& nome, const QString& caption, const QString& pai = {}, bool recolhida = false);
    // An editor row under the category `pai` with its control (the grid takes it).
    void linha(const QString& nome, const QString& pai, const QString& caption, QWidget* editor);

    // The editors of the usual kinds, bound to `coluna` of `dados`.
    static platform::ui::DataCheckBox* alternancia(platform::db::Query* dados, const QString& coluna);
    static platform::ui::DataRadioGroup* opcoes(platform::db::Query* dados, const QString& coluna, const QStringList& itens,
                                                const QVariantList& valores);
    static platform::ui::DataEdit* texto(platform::db::Query* dados, const QString& coluna);
    static platform::ui::DataLookupCombo* lista(platform::db::Query* dados, const QString& coluna, platform::db::Query* fonte);

    // `aoMudar` runs after the user changed the row's value, once the value is in the row.
    void aoMudar(const QString& nome, std::function<void()> aoMudar);

    QWidget* editor(const QString& nome) const;
    QTreeWidgetItem* item(const QString& nome) const { return itens_.value(nome); }
    // On: editable in normal text; off: read-only in grey.
    void liga(const QString& nome, bool ligada);
    bool ligada(const QString& nome) const;
    void mostra(const QString& nome, bool visivel);
    void focaLinha(const QString& nome);
    QString linhaFocada() const;

    void expandeTudo();
    void recolheTudo();

protected:
    bool event(QEvent* e) override;

private:
    QHash<QString, QTreeWidgetItem*> itens_;
    QHash<QTreeWidgetItem*, QString> nomes_;
};
