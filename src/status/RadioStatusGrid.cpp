/*
 * Draws the 868 MHz status grids from three cooperating pieces: a table model over a caller-owned
 * vector of Radio868Row, a delegate that paints every cell with images, text or a gauge, and a
 * fixed-width table view that installs both. The model puts a heading row at row 0 and one row per
 * vector element after it, with a column set that depends on the grid kind. The model holds the
 * vector by reference and the delegate reads its elements directly through rowAt, so the vector
 * must outlive the grid. After the vector changes, RadioStatusGrid::refresh compares it with the
 * model's private copy and announces only the rows that differ.
 */
#include "status/RadioStatusGrid.h"

#include "status/StatusGauge.h"

#include <QHeaderView>
#include <QPainter>
#include <QPainterPath>
#include <QScrollBar>
#include <algorithm>

namespace qor {

namespace {

// Pixel sizes shared by the delegate's sizeHint and the grid's column widths, so both always
// agree.
constexpr int kRowHeight = 18;
constexpr int kNameWidth = 112;
constexpr int kFlagWidth = 24;
constexpr int kValueWidth = 74;

// Offsets at which the images are drawn relative to the cell: the images carry the same amount
// of transparent padding, so what they show sits inside the cell.
constexpr int kContactDx = 2, kContactDy = 3;
// The heading images are drawn kHeadingDy above the cell, which cancels their transparent top
// padding so the icon starts at the cell's top edge; kHeadingDx is only a horizontal offset, since
// those images have no side padding.
constexpr int kHeadingDx = 20, kHeadingDy = 7;

// Rest and alarm colours shared by the contact images and the flag images.
const QColor kRest(46, 170, 72);
const QColor kAlarm(222, 44, 44);

// A 16 by 16 round lamp with a highlight, padded at the top left; the delegate draws it at minus
// the padding, so the 16 by 16 area lands on the cell's corner.
QPixmap drawContactImage(bool rest)
{
    QPixmap pm(16 + kContactDx, 16 + kContactDy);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.translate(kContactDx, kContactDy);
    p.setPen(QPen(QColor(60, 60, 60), 1));
    p.setBrush(rest ? kRest : kAlarm);
    p.drawEllipse(QRectF(4.5, 4.5, 9, 9));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 255, 255, 150));
    p.drawEllipse(QRectF(6.5, 6.0, 3, 3));
    return pm;
}

// A rounded square with a white tick for rest or a white cross for alarm, without padding, so it
// is drawn at the cell's corner.
QPixmap drawFlagImage(bool rest)
{
    QPixmap pm(16, 16);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(rest ? kRest : kAlarm);
    p.drawRoundedRect(QRectF(3, 3, 12, 12), 2.5, 2.5);
    p.setPen(QPen(Qt::white, 1.8, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    if (rest) {
        p.drawPolyline(QPolygonF({QPointF(5.8, 9.2), QPointF(8.2, 11.6), QPointF(12.4, 6.4)}));
    } else {
        p.drawLine(QPointF(6.4, 6.4), QPointF(11.6, 11.6));
        p.drawLine(QPointF(11.6, 6.4), QPointF(6.4, 11.6));
    }
    return pm;
}

// Index 0 draws a battery and any other index draws four signal bars; the content is shifted down
// by kHeadingDy, leaving transparent rows on top.
QPixmap drawHeadingImage(int index)
{
    QPixmap pm(16, 14 + kHeadingDy);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.translate(0, kHeadingDy);
    const QColor ink(50, 50, 50);
    if (index == 0) { // battery
        p.setPen(QPen(ink, 1));
        p.setBrush(Qt::NoBrush);
        p.drawRect(QRectF(1.5, 4.5, 11, 7));
        p.fillRect(QRectF(12.5, 6.5, 2, 3), ink);
        p.fillRect(QRectF(3, 6, 6, 4), QColor(70, 160, 70));
    } else { // signal
        p.setPen(Qt::NoPen);
        p.setBrush(ink);
        // Bar i is 2.5 wide, 3.5 apart and rises from y 12, e.g. i 3 starts at x 12 with height
        // 10, so its top is at 2.
        for (int i = 0; i < 4; ++i)
            p.drawRect(QRectF(1.5 + i * 3.5, 12 - (i + 1) * 2.5, 2.5, (i + 1) * 2.5));
    }
    return pm;
}

} // namespace

// The images are built once, on the first call, and the returned references stay valid afterwards;
// an index out of range is clamped, so -1 gives image 0 and 7 gives image 3.
const QPixmap& radioStateImage(int index)
{
    static const std::array<QPixmap, 4> images{drawContactImage(true), drawContactImage(false),
                                               drawFlagImage(true), drawFlagImage(false)};
    return images[size_t(std::clamp(index, 0, 3))];
}

const QPixmap& radioHeadingImage(int index)
{
    static const std::array<QPixmap, 2> images{drawHeadingImage(0), drawHeadingImage(1)};
    return images[size_t(std::clamp(index, 0, 1))];
}

// ---------------------------------------------------------------------------------------------

RadioStatusModel::RadioStatusModel(RadioGridKind kind, std::vector<Radio868Row>& rows, QObject* parent)
    : QAbstractTableModel(parent)
    , kind_(kind)
    , rows_(rows)
    , shown_(rows)
{
    // columns_ maps a view column to what it shows: 8 columns for devices, 5 for sirens, 3 for
    // remotes.
    switch (kind) {
    case RadioGridKind::Devices:
        columns_ = {Name, FlagT, FlagS, FlagC1, FlagC2, FlagC3, Battery, Signal};
        break;
    case RadioGridKind::Sirens:
        columns_ = {Name, FlagT, FlagS, Battery, Signal};
        break;
    case RadioGridKind::Remotes:
        columns_ = {Name, Battery, Signal};
        break;
    }
}

// A column outside the list reads as Name.
RadioStatusModel::ColumnKind RadioStatusModel::columnKind(int column) const
{
    return column >= 0 && column < int(columns_.size()) ? columns_[size_t(column)] : Name;
}

// Model row 0 is the heading row and has no element, so it gives nullptr, as does any row past the
// vector.
const Radio868Row* RadioStatusModel::rowAt(int modelRow) const
{
    return modelRow >= 1 && modelRow <= int(rows_.size()) ? &rows_[size_t(modelRow - 1)] : nullptr;
}

// Battery and Signal have no heading text because the delegate draws heading images for them.
QString RadioStatusModel::heading(int column) const
{
    switch (columnKind(column)) {
    case Name:
        return kind_ == RadioGridKind::Devices  ? QStringLiteral("IRENGINYS")
               : kind_ == RadioGridKind::Sirens ? QStringLiteral("SIRENA")
                                                : QStringLiteral("PULTELIS");
    case FlagT:
        return QStringLiteral("T");
    case FlagS:
        return QStringLiteral("S");
    case FlagC1:
        return QStringLiteral("C1");
    case FlagC2:
        return QStringLiteral("C2");
    case FlagC3:
        return QStringLiteral("C3");
    case Battery:
    case Signal:
        break;
    }
    return {};
}

int RadioStatusModel::rowCount(const QModelIndex& parent) const
{
    // One extra row for the headings, so an empty vector still shows one row.
    return parent.isValid() ? 0 : int(rows_.size()) + 1;
}

int RadioStatusModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(columns_.size());
}

QVariant RadioStatusModel::data(const QModelIndex& index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid) || role != Qt::DisplayRole)
        return {};
    if (index.row() == 0)
        return heading(index.column());
    // checkIndex and the row 0 test leave rows 1..size here, so rowAt is not null.
    const Radio868Row& r = *rowAt(index.row());
    const ColumnKind k = columnKind(index.column());
    if (!r.enrolled && k != Name)
        return {};
    switch (k) {
    case Name:
        return r.name;
    case FlagT:
    case FlagS:
    case FlagC1:
    case FlagC2:
    case FlagC3:
        // FlagT is 1, so FlagT reads flags[0] and FlagC3 reads flags[4]; flags 5 and 6 are never
        // shown.
        return r.flags[size_t(k - FlagT)];
    case Battery:
        return r.battery;
    case Signal:
        return r.signal;
    }
    return {};
}

void RadioStatusModel::refresh()
{
    // Live status refreshes at every image, mostly with nothing new: only runs of changed rows are
    // announced, so an unchanged grid is not painted again.
    if (shown_.size() != rows_.size())
        shown_.assign(rows_.size(), Radio868Row{});
    const int last = columnCount() - 1;
    size_t i = 0;
    while (i < rows_.size()) {
        if (rows_[i] == shown_[i]) {
            ++i;
            continue;
        }
        const size_t first = i;
        for (; i < rows_.size() && !(rows_[i] == shown_[i]); ++i)
            shown_[i] = rows_[i];
        // The inner loop stops one past the run, and element i - 1 is model row i: changed
        // elements 2..4 leave i at 5 and announce model rows 3..5 over all columns.
        emit dataChanged(index(int(first) + 1, 0), index(int(i), last), {Qt::DisplayRole});
    }
}

// ---------------------------------------------------------------------------------------------

void RadioStatusDelegate::paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const auto* model = qobject_cast<const RadioStatusModel*>(index.model());
    // Other models get the default painting.
    if (!model)
        return QStyledItemDelegate::paint(p, option, index);
    const QRect cell = option.rect;
    const QPalette& pal = option.palette;
    const auto kind = model->columnKind(index.column());
    const QPoint textAt(cell.left() + 2, cell.top() + 2);
    p->save();
    // The clip keeps padded images and gauges inside their own cell.
    p->setClipRect(cell);

    if (index.row() == 0) {
        p->fillRect(cell, pal.color(QPalette::Button));
        if (kind == RadioStatusModel::Battery || kind == RadioStatusModel::Signal) {
            const int image = kind == RadioStatusModel::Battery ? 0 : 1;
            // The image goes at the cell's top minus its padding, so the transparent rows above
            // fall outside the clipped cell.
            p->drawPixmap(cell.left() + kHeadingDx, cell.top() - kHeadingDy, radioHeadingImage(image));
        } else {
            QFont f = option.font;
            f.setBold(true);
            p->setFont(f);
            p->setPen(pal.color(QPalette::ButtonText));
            p->drawText(QRect(textAt, cell.bottomRight()), Qt::AlignLeft | Qt::AlignTop, model->heading(index.column()));
        }
        p->restore();
        return;
    }

    // Row 0 has returned above, so row points at the element for this model row.
    const Radio868Row* row = model->rowAt(index.row());
    if (!row->enrolled && kind != RadioStatusModel::Name) {
        // Nothing enrolled there: no state and no levels to show.
        p->fillRect(cell, pal.color(QPalette::Base));
        p->restore();
        return;
    }
    switch (kind) {
    case RadioStatusModel::Name:
        p->fillRect(cell, pal.color(QPalette::Base));
        p->setPen(pal.color(QPalette::Text));
        p->drawText(QRect(textAt, cell.bottomRight()), Qt::AlignLeft | Qt::AlignTop, row->name);
        break;
    case RadioStatusModel::FlagT:
    case RadioStatusModel::FlagS: {
        p->fillRect(cell, pal.color(QPalette::Base));
        // T and S use the padless flag images 2 and 3.
        const bool flag = row->flags[size_t(kind - RadioStatusModel::FlagT)];
        p->drawPixmap(cell.topLeft(), radioStateImage(flag ? 2 : 3));
        break;
    }
    case RadioStatusModel::FlagC1:
    case RadioStatusModel::FlagC2:
    case RadioStatusModel::FlagC3: {
        p->fillRect(cell, pal.color(QPalette::Base));
        // The C flags use contact images 0 and 1, drawn back by their padding; C1 is 3 and reads
        // flags[2].
        const bool flag = row->flags[size_t(kind - RadioStatusModel::FlagT)];
        p->drawPixmap(cell.left() - kContactDx, cell.top() - kContactDy, radioStateImage(flag ? 0 : 1));
        break;
    }
    case RadioStatusModel::Battery:
    case RadioStatusModel::Signal: {
        const int v = kind == RadioStatusModel::Battery ? row->battery : row->signal;
        // The raw battery or signal value goes to the gauge as a percent, e.g. 57 is labelled
        // "57.0 %"; the gauge clamps the bar and fills its own background.
        paintStatusGauge(*p, cell, v, gridGaugeLabel(v), pal);
        break;
    }
    }
    p->restore();
}

QSize RadioStatusDelegate::sizeHint(const QStyleOptionViewItem&, const QModelIndex& index) const
{
    const auto* model = qobject_cast<const RadioStatusModel*>(index.model());
    if (!model)
        return {kNameWidth, kRowHeight};
    switch (model->columnKind(index.column())) {
    case RadioStatusModel::Name:
        return {kNameWidth, kRowHeight};
    case RadioStatusModel::Battery:
    case RadioStatusModel::Signal:
        return {kValueWidth, kRowHeight};
    default:
        return {kFlagWidth, kRowHeight};
    }
}

// ---------------------------------------------------------------------------------------------

RadioStatusGrid::RadioStatusGrid(RadioGridKind kind, std::vector<Radio868Row>& rows, QWidget* parent)
    : QTableView(parent)
    , model_(new RadioStatusModel(kind, rows, this))
{
    setModel(model_);
    setItemDelegate(new RadioStatusDelegate(this));
    // Both headers are hidden because the model's row 0 serves as the heading.
    horizontalHeader()->hide();
    verticalHeader()->hide();
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setDefaultSectionSize(kRowHeight);
    horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    for (int c = 0; c < model_->columnCount(); ++c) {
        const auto k = model_->columnKind(c);
        setColumnWidth(c, k == RadioStatusModel::Name                                          ? kNameWidth
                          : k == RadioStatusModel::Battery || k == RadioStatusModel::Signal ? kValueWidth
                                                                                            : kFlagWidth);
    }
    setEditTriggers(NoEditTriggers);
    setSelectionMode(NoSelection);
    setFocusPolicy(Qt::NoFocus);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The vertical scroll bar is always shown, so the width that sizeHint counts for it is always
    // in use.
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
    // sizeHint adds up the column widths, so this must come after they are set.
    setFixedWidth(sizeHint().width());
}

void RadioStatusGrid::refresh()
{
    model_->refresh();
}

QSize RadioStatusGrid::sizeHint() const
{
    // Frame on both sides plus scroll bar plus columns; for devices that is 112 + 5 × 24 + 2 × 74
    // = 380 pixels of columns, and the height is ten rows, 180 pixels.
    int w = 2 * frameWidth() + verticalScrollBar()->sizeHint().width();
    for (int c = 0; c < model_->columnCount(); ++c)
        w += columnWidth(c);
    return {w, 10 * kRowHeight};
}

} // namespace qor
