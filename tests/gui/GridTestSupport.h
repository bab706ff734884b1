#pragma once
// The editor window over a new installation of a chosen model, without a link, for the grid and
// page rules: cells are read through the grids' own models by field, never by column number.

#include "common/QtPrinters.h"
#include "data/Database.h"
#include "data/FieldRules.h"
#include "data/ModelProfile.h"
#include "data/NewInstallation.h"
#include "data/Settings.h"
#include "data/Table.h"
#include "data/TransferFlags.h"
#include "data/ValueLists.h"
#include "editor/DataGrid.h"
#include "editor/GridRules.h"
#include "editor/TForm6.h"
#include "editor/TableModel.h"
#include "link/LinkController.h"
#include "transfer/TransferEngine.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <memory>

namespace qor::gridtest
{

class GridFixture : public ::testing::Test
{
  protected:
    void TearDown() override { form.reset(); }

    // A new installation of the model, and the editor window over it.
    void open(int model)
    {
        ASSERT_TRUE(dir.isValid());
        settings = std::make_unique<Settings>(dir.filePath(QStringLiteral("settings.ini")));
        Table& m = db.master();
        const int pos = m.append();
        m.setValue(pos, u"_ID", 1);
        m.setValue(pos, u"_TipoCentrale", modelText(model));
        ASSERT_TRUE(AddDataSet(db, model));
        engine = std::make_unique<TransferEngine>(db, link, flags);
        form = std::make_unique<TForm6>(db, *settings, *engine);
        form->setExitHandler([](int) {});
    }

    Table& table(const char16_t* name) { return db.table(name); }
    DataGrid* grid(const char* name) const
    {
        DataGrid* g = form->grid(QString::fromLatin1(name));
        EXPECT_TRUE(g) << name;
        return g;
    }
    // The grid's index of a table position and a field.
    QModelIndex cell(const char* gridName, int pos, const QString& field) const
    {
        DataGrid* g = grid(gridName);
        const int column = g->tableModel()->columnOf(field);
        EXPECT_GE(column, 0) << gridName << " " << field.toStdString();
        return g->model()->index(g->gridRow(pos), column);
    }
    CellLook look(const char* g, int pos, const QString& field) const
    {
        return cell(g, pos, field).data(TableModel::CellLookRole).value<CellLook>();
    }
    EditKind kind(const char* g, int pos, const QString& field) const
    {
        return EditKind(cell(g, pos, field).data(TableModel::EditKindRole).toInt());
    }
    QStringList choices(const char* g, int pos, const QString& field) const
    {
        return cell(g, pos, field).data(TableModel::ChoicesRole).toStringList();
    }
    // What choosing or typing a value in the cell stores, as the grid's editor commits it.
    bool choose(const char* g, int pos, const QString& field, const QVariant& value)
    {
        const QModelIndex i = cell(g, pos, field);
        return grid(g)->model()->setData(i, value, Qt::EditRole);
    }
    // A click on a check cell.
    bool click(const char* g, int pos, const QString& field)
    {
        const QModelIndex i = cell(g, pos, field);
        const bool on = i.data(Qt::CheckStateRole).toInt() == Qt::Checked;
        return grid(g)->model()->setData(i, on ? Qt::Unchecked : Qt::Checked, Qt::CheckStateRole);
    }
    // Makes pos current and selects the rows (table positions), pos first.
    void select(const char* g, int pos, std::initializer_list<int> others = {})
    {
        DataGrid* d = grid(g);
        d->setCurrentIndex(d->model()->index(d->gridRow(pos), 1));
        for (int p : others)
            d->selectionModel()->select(d->model()->index(d->gridRow(p), 0),
                                        QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }

    QTemporaryDir dir;
    std::unique_ptr<Settings> settings;
    Database db;
    TransferFlags flags;
    FieldRules rules{db, flags};
    LinkController link;
    std::unique_ptr<TransferEngine> engine;
    std::unique_ptr<TForm6> form;
};

inline QString v2(int position)
{
    return valueList(2).textAt(position);
}

} // namespace qor::gridtest
