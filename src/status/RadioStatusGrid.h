#pragma once
// The three owner-drawn 868 MHz grids of the status panel (devices, sirens, remote controls) over
// the value arrays the live status fills, and the two small image lists they draw from.

#include <QAbstractTableModel>
#include <QPixmap>
#include <QStyledItemDelegate>
#include <QTableView>
#include <array>
#include <vector>

namespace qor {

// One row behind an 868 MHz grid. Flags T, S, C1, C2, C3 and two the panel does not show; true is
// the rest state (the panel reports a 0 bit).
struct Radio868Row {
    QString name;
    std::array<bool, 7> flags{true, true, true, true, true, true, true};
    int battery = 0;
    int signal = 0;
    // False for a device the installation has not enrolled (its type is 0): its flag and value cells
    // are left empty instead of showing the rest state and "0.0 %".
    bool enrolled = true;
    bool operator==(const Radio868Row&) const = default;
};

enum class RadioGridKind { Devices, Sirens, Remotes };

// State images 0..3 (C flag true, C flag false, T/S flag true, T/S flag false) and heading images
// 0..1 (battery, signal). Each carries transparent padding that matches the offset it is drawn at.
const QPixmap& radioStateImage(int index);
const QPixmap& radioHeadingImage(int index);

// Row 0 is the heading row; data row r shows element r - 1 of the array.
class RadioStatusModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum ColumnKind { Name, FlagT, FlagS, FlagC1, FlagC2, FlagC3, Battery, Signal };

    RadioStatusModel(RadioGridKind kind, std::vector<Radio868Row>& rows, QObject* parent = nullptr);

    RadioGridKind kind() const { return kind_; }
    ColumnKind columnKind(int column) const;
    const Radio868Row* rowAt(int modelRow) const;
    QString heading(int column) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;

    // The arrays changed underneath: repaints the rows that differ from what was last shown.
    void refresh();

private:
    RadioGridKind kind_;
    std::vector<Radio868Row>& rows_;
    std::vector<Radio868Row> shown_; // the rows as last refreshed
    std::vector<ColumnKind> columns_;
};

class RadioStatusDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};

class RadioStatusGrid : public QTableView {
    Q_OBJECT
public:
    RadioStatusGrid(RadioGridKind kind, std::vector<Radio868Row>& rows, QWidget* parent = nullptr);

    RadioStatusModel* statusModel() const { return model_; }
    // Repaints the cells of the rows that changed in the arrays.
    void refresh();

    QSize sizeHint() const override;

private:
    RadioStatusModel* model_;
};

} // namespace qor
