#pragma once
// The register's list of installations: five columns over the master table CDSet_Vardex, the cell
// colours, and the column fitting that runs whenever the list's width changes.

#include "data/Table.h"

#include <QAbstractTableModel>
#include <QStyledItemDelegate>

#include <functional>
#include <vector>

namespace qor {

class Database;
class Table;

// "NR" (_NomeCliente, editable), "Nuotolinis Valdymas", "Slaptazodis", "Sistema" and "Tipas".
class MasterListModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column { NameColumn, RemotePhoneColumn, RemotePasswordColumn, SystemColumn, TypeColumn, ColumnCount };

    explicit MasterListModel(Database& db, QObject* parent = nullptr);

    static QString columnTitle(int column);
    static QString columnField(int column);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;

    // What is damaged in an installation (by its row key), empty when nothing is known to be: such a row
    // is marked in the list and says why in its tool tip.
    void setDamageSource(std::function<QString(RowId)> damageOf) { damageOf_ = std::move(damageOf); }
    // Damage is found as installations are read: the marks are drawn again.
    void refreshDamageMarks();

private:
    void onValueChanged(Table* table, int pos, int field);
    void onViewReset(Table* table);

    Database& db_;
    Table& master_;
    int fields_[ColumnCount] = {};
    int rows_ = 0; // the row count the view was last told about
    std::function<QString(RowId)> damageOf_;
};

// Read-only cells in the colour of inactive window borders, editable ones white, black text; the last
// three columns drawn again as a raised grip-frame with the text in bold.
class RegisterCellDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    static QColor readOnlyColour();
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};

// FixDBGridColumnsWidth's arithmetic: the free width (client width minus the columns, minus one pixel
// per column when column lines show and 20 when the row indicator shows) is shared equally among the
// columns with a minimum above 0 (integer division); none ends up below its minimum.
void fitColumnWidths(std::vector<int>& widths, const std::vector<int>& minimums, int clientWidth,
                     bool columnLines, bool rowIndicator);

} // namespace qor
