#pragma once
// A vertical property grid over the current row of a dataset: bold category rows that expand and
// collapse, holding editor rows; each editor row is a caption in the header column beside one
// data control bound to a field. Rows are named: the focused row's name is the grid's property
// "focusedRow" (what forms and the script driver read; setting it makes that row the current one).
// A row is on (editable, normal text), off (read-only, grey) or hidden. Enter and Tab in an editor
// move to the next row shown.
//
//     auto* g = new PropertyGrid(page);
//     g->addCategory("catPeso", "Peso");
//     g->addRow("gPESO_MINIMO", "catPeso", "Mínimo (%)", PropertyGrid::number(&row, "PESO_MINIMO", ",0.00"));
//     g->onValueChanged("gPESO_MINIMO", [] { ... });   // the value is in the field already

#include "ui/data_controls.h"

#include <QHash>
#include <QTreeWidget>
#include <functional>

class QToolButton;

namespace platform::ui {

class TARVO_PLATFORM_EXPORT PropertyGrid : public QTreeWidget {
    Q_OBJECT
public:
    explicit PropertyGrid(QWidget* parent = nullptr);

    // A category row under `parent` (a category, or the top when empty).
    void addCategory(const QString& name, const QString& caption, const QString& parent = {}, bool collapsed = false);
    // An editor row under `parent` (a category or another row) with its editor (the grid takes it).
    void addRow(const QString& name, const QString& parent, const QString& caption, QWidget* editor);

    // ---- Editors, bound to `field` of `data`.
    // "Sim"/"Não" switch storing 1 and 0.
    static DataCheckBox* toggle(db::Query* data, const QString& field);
    static DataRadioGroup* radio(db::Query* data, const QString& field, const QStringList& captions, const QVariantList& values);
    static DataEdit* text(db::Query* data, const QString& field);
    // A drop-down over the list dataset's "Código" (stored) and "Descrição" (shown) columns.
    static DataLookupCombo* list(db::Query* data, const QString& field, db::Query* source);
    // A number shown with `displayFormat` (",0.00") and typed plain while the editor has the focus.
    static DataEdit* number(db::Query* data, const QString& field, const QString& displayFormat);
    // A whole number with up and down arrows.
    static DataSpinEdit* spin(db::Query* data, const QString& field);
    static DataDateEdit* date(db::Query* data, const QString& field);
    static DataHourEdit* time(db::Query* data, const QString& field);
    // A text edit with a button beside it (caption "..." unless given).
    static QWidget* textWithButton(db::Query* data, const QString& field, const QString& buttonCaption = {},
                                   const QString& hint = {});
    // A read-only text with a button; the text is read from `source` each time the row is drawn
    // and on refreshTexts().
    static QWidget* readOnlyTextWithButton(std::function<QString()> source, const QString& buttonCaption = {},
                                           const QString& hint = {});

    // `handler` runs after the user changed the row's value, once the value is in the field.
    void onValueChanged(const QString& row, std::function<void()> handler);

    // The editor given for the row; the control inside it that takes the value; its button.
    QWidget* editor(const QString& row) const;
    QWidget* valueEditor(const QString& row) const;
    QToolButton* button(const QString& row) const;
    QTreeWidgetItem* item(const QString& row) const { return items_.value(row); }
    // Every row's name (categories too), in display order.
    QStringList rowNames() const;
    QString caption(const QString& row) const;
    bool isCategory(const QString& row) const;
    // The row whose editor is `widget` or holds it; empty when none.
    QString rowOf(const QWidget* widget) const;

    // On: editable in normal text; off: read-only in grey.
    void setRowEnabled(const QString& row, bool enabled);
    bool isRowEnabled(const QString& row) const;
    void setRowVisible(const QString& row, bool visible);
    // Neither the row nor a category above it is hidden (a collapsed category hides nothing).
    bool isRowVisible(const QString& row) const;

    void setHeaderWidth(int width) { setColumnWidth(0, width); }
    int headerWidth() const { return columnWidth(0); }
    // Wide enough for the captions' column and a value column beside it, and some rows high.
    QSize sizeHint() const override;

    // Opens the categories above the row, makes it current and puts the focus in its editor.
    void focusRow(const QString& row);
    QString focusedRow() const;

    // The texts of the read-only text rows read again.
    void refreshTexts();

protected:
    bool event(QEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void selectRow(QTreeWidgetItem* item);
    void moveToNextRow(QTreeWidgetItem* from);
    QHash<QString, QTreeWidgetItem*> items_;
    QHash<QTreeWidgetItem*, QString> names_;
    QHash<const QWidget*, QString> rows_;  // editor -> row
};

}  // namespace platform::ui
