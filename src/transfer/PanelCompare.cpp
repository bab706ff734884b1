#include "transfer/PanelCompare.h"

#include "data/Edits.h"
#include "data/FieldCatalogue.h"
#include "data/ModelProfile.h"
#include "data/Schema.h"
#include "transfer/PanelImageRecorder.h"
#include "transfer/StepCodec.h"
#include "transfer/StepTable.h"

#include <QDate>
#include <QDateTime>
#include <QLoggingCategory>
#include <QSet>
#include <QTime>

#include <algorithm>
#include <vector>

Q_LOGGING_CATEGORY(lcCompare, "qor.transfer.compare", QtInfoMsg)

namespace qor {

namespace {

constexpr int kBlockImageSize = 64 * 64;
constexpr int kReplySize = 128;
constexpr int kMaxFrameData = 255;

// The keys of the installation's rows per table (schema order puts owners before their nested rows).
std::vector<QSet<RowId>> installationRows(Database& db, RowId installation)
{
    std::vector<QSet<RowId>> rows(size_t(db.tableCount()));
    rows[0].insert(installation);
    // Tables by depth: a nested table may come before its owner in the schema's order.
    std::vector<std::pair<int, int>> byDepth;
    for (int t = 1; t < db.tableCount(); ++t) {
        int depth = 0;
        for (const Table* p = db.tableAt(t).parentTable(); p; p = p->parentTable())
            ++depth;
        byDepth.push_back({depth, t});
    }
    std::sort(byDepth.begin(), byDepth.end());
    for (const auto& [depth, t] : byDepth) {
        Table& table = db.tableAt(t);
        const Table* parent = table.parentTable();
        if (!parent)
            continue;
        const QSet<RowId>& owners = rows[size_t(parent->index())];
        for (const auto& r : table.allRows())
            if (owners.contains(r->parent))
                rows[size_t(t)].insert(r->id);
    }
    return rows;
}

RowId currentInstallation(Database& db)
{
    const int pos = db.master().current();
    return pos < 0 ? 0 : db.master().rowId(pos);
}

// Makes the row visible in its table's view by moving every owner's cursor onto its line; its position.
int showRow(Database& db, int tableIndex, RowId id)
{
    Table& t = db.tableAt(tableIndex);
    const Row* row = t.rowById(id);
    if (!row)
        return -1;
    if (Table* parent = t.parentTable()) {
        const int parentPos = showRow(db, parent->index(), row->parent);
        if (parentPos < 0 || !parent->setCurrent(parentPos))
            return -1;
    }
    return t.positionOf(id);
}

// The model of the installation under the master's cursor (0 when none).
int contextModel(Database& db)
{
    Table& master = db.master();
    const int pos = master.current();
    return pos < 0 ? 0 : ModelIndex(master.text(pos, u"_TipoCentrale"));
}

CodecContext contextFor(Database& db, quint8 direction, QByteArray& blockImage)
{
    return CodecContext{db, contextModel(db), direction, blockImage};
}

// The steps and records a full write sends with DATA built from the tables.
QList<std::pair<int, int>> writtenBlocks(int model)
{
    QList<std::pair<int, int>> out;
    for (quint8 step : transferStepList(TransferList::WriteAll)) {
        if (step < 2 || step >= kStepCount || step == 50)
            continue;
        if (stepInfo(step).write != WriteKind::Data)
            continue;
        if ((step == 48 || step == 49) && (model < 1 || model > kModelCount))
            continue;
        for (int r = 0; r < stepInfo(step).records; ++r)
            out.append({int(step), r});
    }
    return out;
}

// Fields the catalogue calls derived: names shown beside a block's numbers, built from other tables, and
// what only the panel measures (radio signal and battery). No write carries them, so they say nothing
// about whether the panel holds the installation.
bool shownOnly(const QString& table, const QString& field)
{
    const FieldInfo* info = fieldInfo(table, field);
    return info && info->derived;
}

// The codes whose length the installation's code length setting decides.
bool isCodeField(const QString& table, const QString& field)
{
    return (table == u"CDSet_Utenti" && field == u"_Codice")
           || (table == u"CDSet_Vardex" && (field == u"_PswInstallatore" || field == u"_PswReset"));
}

// Whether the installation under the master's cursor uses four-digit codes ("xxxx").
bool usesFourDigitCodes(Database& db)
{
    Table& general = db.table(u"CDSet_ParVari");
    return general.count() > 0 && general.intValue(0, u"_Lunghezza_codici") == 1;
}

// A value as the panel sees it: an empty number or flag goes out as 0, an empty text as no characters.
QString comparable(const FieldDef& def, const QVariant& v)
{
    const bool empty = !v.isValid() || v.isNull();
    if (def.type == FieldType::Integer)
        return empty ? QStringLiteral("0") : QString::number(v.toLongLong());
    if (def.type == FieldType::Boolean)
        return (!empty && v.toBool()) ? QStringLiteral("1") : QStringLiteral("0");
    return differenceValueText(v);
}

} // namespace

ScratchInstallation::ScratchInstallation(Database& source)
{
    const RowId installation = currentInstallation(source);
    const std::vector<QSet<RowId>> rows = installationRows(source, installation);
    // Owners first, so that every nested row finds its owner in place.
    std::vector<std::pair<int, int>> byDepth;
    for (int t = 0; t < source.tableCount(); ++t) {
        int depth = 0;
        for (const Table* p = source.tableAt(t).parentTable(); p; p = p->parentTable())
            ++depth;
        byDepth.push_back({depth, t});
    }
    std::sort(byDepth.begin(), byDepth.end());
    for (const auto& [depth, t] : byDepth) {
        Table& from = source.tableAt(t);
        Table& to = db_.tableAt(t);
        for (RowId id : rows[size_t(t)]) {
            const Row* r = from.rowById(id);
            if (!r)
                continue;
            auto copy = std::make_unique<Row>(*r);
            to.adoptRow(std::move(copy));
        }
    }
    db_.clearChanges();
    if (db_.master().count() > 0)
        db_.master().setCurrent(0);
}

ScratchInstallation::~ScratchInstallation() = default;

QString differenceValueText(const QVariant& v)
{
    if (!v.isValid() || v.isNull())
        return {};
    switch (v.typeId()) {
    case QMetaType::Bool: return v.toBool() ? QStringLiteral("1") : QStringLiteral("0");
    case QMetaType::QDate: return v.toDate().toString(Qt::ISODate);
    case QMetaType::QTime: return v.toTime().toString(QStringLiteral("HH:mm:ss"));
    case QMetaType::QDateTime: return v.toDateTime().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss"));
    default: return v.toString();
    }
}

bool Difference::secret() const
{
    const std::vector<TableDef>& tables = schemaTables();
    if (table < 0 || size_t(table) >= tables.size())
        return false;
    const std::vector<FieldDef>& fields = tables[size_t(table)].fields;
    return field >= 0 && size_t(field) < fields.size() && fields[size_t(field)].secret;
}

QString Difference::caption() const
{
    return fieldCaption(tableName, fieldName);
}

QString Difference::page() const
{
    const FieldInfo* info = fieldInfo(tableName, fieldName);
    return info ? info->place() : QString();
}

QString Difference::line(bool showCodes) const
{
    const bool mask = !showCodes && secret();
    // An empty side stays empty: that the row or the code is missing is no secret.
    const auto shown = [mask](const QVariant& v) {
        const QString text = differenceValueText(v);
        return mask && !text.isEmpty() ? secretMask() : text;
    };
    return QStringLiteral("%1[%2].%3: file=%4 panel=%5").arg(tableName, rowLabel, fieldName, shown(file), shown(panel));
}

namespace {

// A row's place in the installation as both copies name it: its owners' places and its own _ID (or its
// rank among its siblings when the table has none). A read may drop and rebuild nested rows (the
// inputs of a partition), so the keys of the two copies do not match.
class RowPlaces {
public:
    RowPlaces(Database& db, const std::vector<QSet<RowId>>& rows) : db_(db), rows_(rows) {}

    QString place(int t, RowId id)
    {
        const auto key = std::make_pair(t, id);
        if (auto it = memo_.constFind(key); it != memo_.cend())
            return *it;
        Table& table = db_.tableAt(t);
        const Row* row = table.rowById(id);
        QString own;
        const int idField = table.fieldIndex(u"_ID");
        if (row && idField >= 0 && row->values.value(idField).isValid() && !row->values.value(idField).isNull())
            own = row->values.value(idField).toString();
        else
            own = QStringLiteral("#%1").arg(rank(t, id));
        QString out = own;
        const Table* parent = table.parentTable();
        if (row && parent && parent->index() != 0)
            out = place(parent->index(), row->parent) + u'/' + own;
        memo_.insert(key, out);
        return out;
    }

    // Place -> key of the table's rows of the installation.
    QHash<QString, RowId> table(int t)
    {
        QHash<QString, RowId> out;
        for (RowId id : rows_[size_t(t)])
            out.insert(place(t, id), id);
        return out;
    }

private:
    int rank(int t, RowId id)
    {
        Table& table = db_.tableAt(t);
        const Row* row = table.rowById(id);
        int n = 1;
        for (RowId other : rows_[size_t(t)]) {
            const Row* o = table.rowById(other);
            if (o && row && o->parent == row->parent && other < id)
                ++n;
        }
        return n;
    }

    Database& db_;
    const std::vector<QSet<RowId>>& rows_;
    QHash<std::pair<int, RowId>, QString> memo_;
};

// A row's place split once into its parts, for sorting: numbers in their order (2 before 10),
// whatever their owners.
struct PlaceOrder {
    explicit PlaceOrder(const QString& p) : place(p)
    {
        for (const QString& part : p.split(u'/')) {
            bool ok = false;
            const qlonglong n = part.toLongLong(&ok);
            parts.push_back({part, ok, n});
        }
    }
    bool operator<(const PlaceOrder& other) const
    {
        for (size_t i = 0; i < std::min(parts.size(), other.parts.size()); ++i) {
            const Part& a = parts[i];
            const Part& b = other.parts[i];
            if (a.text == b.text)
                continue;
            return a.isNumber && b.isNumber ? a.number < b.number : a.text < b.text;
        }
        return parts.size() < other.parts.size();
    }

    struct Part {
        QString text;
        bool isNumber;
        qlonglong number;
    };
    QString place;
    std::vector<Part> parts;
};

} // namespace

namespace {

// Tables whose rows in the panel's copy are the file's rows: the same keys under the same owners with
// the same _ID (a read fills most tables in place). Their rows pair by key and only the rows that
// differ need their places; the others pair by place. Owners are looked at before their nested tables.
std::vector<bool> sameRows(Database& file, Database& panel, const std::vector<QSet<RowId>>& fileRows,
                           const std::vector<QSet<RowId>>& panelRows)
{
    std::vector<bool> same(size_t(file.tableCount()), false);
    std::vector<std::pair<int, int>> byDepth;
    for (int t = 0; t < file.tableCount(); ++t) {
        int depth = 0;
        for (const Table* p = file.tableAt(t).parentTable(); p; p = p->parentTable())
            ++depth;
        byDepth.push_back({depth, t});
    }
    std::sort(byDepth.begin(), byDepth.end());
    for (const auto& [depth, t] : byDepth) {
        const Table* parent = file.tableAt(t).parentTable();
        if ((parent && !same[size_t(parent->index())]) || fileRows[size_t(t)] != panelRows[size_t(t)])
            continue;
        Table& ft = file.tableAt(t);
        Table& pt = panel.tableAt(t);
        const int idField = ft.fieldIndex(u"_ID");
        bool all = true;
        for (RowId id : fileRows[size_t(t)]) {
            const Row* fr = ft.rowById(id);
            const Row* pr = pt.rowById(id);
            if (!fr || !pr || fr->parent != pr->parent
                || (idField >= 0 && fr->values.value(idField) != pr->values.value(idField))) {
                all = false;
                break;
            }
        }
        same[size_t(t)] = all;
    }
    return same;
}

} // namespace

QList<Difference> differences(Database& file, Database& panel)
{
    QList<Difference> out;
    const std::vector<QSet<RowId>> fileRows = installationRows(file, currentInstallation(file));
    const std::vector<QSet<RowId>> panelRows = installationRows(panel, currentInstallation(panel));
    const std::vector<bool> same = sameRows(file, panel, fileRows, panelRows);
    RowPlaces filePlaces(file, fileRows);
    RowPlaces panelPlaces(panel, panelRows);
    const bool fourDigits = usesFourDigitCodes(file) && usesFourDigitCodes(panel);
    for (int t = 0; t < file.tableCount(); ++t) {
        Table& ft = file.tableAt(t);
        Table& pt = panel.tableAt(t);
        std::vector<int> compared; // the fields a write carries
        for (int f = 0; f < ft.fieldCount(); ++f) {
            const FieldDef& def = ft.def().fields[size_t(f)];
            if (def.type != FieldType::Nested && !shownOnly(ft.name(), def.name))
                compared.push_back(f);
        }
        auto equalValues = [&](int f, const QVariant& fv, const QVariant& pv) {
            if (fv.isNull() == pv.isNull() && fv == pv)
                return true; // the usual case, without making texts
            const FieldDef& def = ft.def().fields[size_t(f)];
            // A panel in four-digit mode holds the first four digits of a code, and so does a write.
            if (fourDigits && isCodeField(ft.name(), def.name))
                return comparable(def, fv).left(4) == comparable(def, pv).left(4);
            const QString a = comparable(def, fv);
            const QString b = comparable(def, pv);
            // A text longer than the panel's field reaches the panel cut to what it holds.
            if (def.type == FieldType::Text && a.size() > b.size() && a.startsWith(b))
                if (const auto held = panelTextLength(file, ft.name(), def.name))
                    return a.left(*held) == b;
            return a == b;
        };

        // The rows to look at, by place: file key and panel key (0 where that side has none).
        QHash<QString, std::pair<RowId, RowId>> pairs;
        if (same[size_t(t)]) {
            for (RowId id : fileRows[size_t(t)]) {
                const Row* fr = ft.rowById(id);
                const Row* pr = pt.rowById(id);
                const bool differs = std::any_of(compared.cbegin(), compared.cend(), [&](int f) {
                    return !equalValues(f, fr->values.value(f), pr->values.value(f));
                });
                if (differs)
                    pairs.insert(filePlaces.place(t, id), {id, id});
            }
        } else {
            const QHash<QString, RowId> fileByPlace = filePlaces.table(t);
            const QHash<QString, RowId> panelByPlace = panelPlaces.table(t);
            for (auto it = fileByPlace.cbegin(); it != fileByPlace.cend(); ++it)
                pairs.insert(it.key(), {it.value(), panelByPlace.value(it.key())});
            for (auto it = panelByPlace.cbegin(); it != panelByPlace.cend(); ++it)
                if (!fileByPlace.contains(it.key()))
                    pairs.insert(it.key(), {0, it.value()});
        }
        std::vector<PlaceOrder> order;
        order.reserve(size_t(pairs.size()));
        for (auto it = pairs.cbegin(); it != pairs.cend(); ++it)
            order.push_back(PlaceOrder(it.key()));
        std::sort(order.begin(), order.end());

        for (const PlaceOrder& o : order) {
            const auto [fileId, panelId] = pairs.value(o.place);
            const Row* fr = fileId ? ft.rowById(fileId) : nullptr;
            const Row* pr = panelId ? pt.rowById(panelId) : nullptr;
            if (!fr && !pr)
                continue;
            for (int f : compared) {
                const QVariant fv = fr ? fr->values.value(f) : QVariant();
                const QVariant pv = pr ? pr->values.value(f) : QVariant();
                if (fr && pr && equalValues(f, fv, pv))
                    continue;
                Difference d{t, fr ? fileId : 0, f, ft.name(), o.place, ft.def().fields[size_t(f)].name, fv, pv};
                d.panelRow = pr ? panelId : 0;
                out.append(d);
            }
        }
    }
    return out;
}

bool takeFromPanel(Database& file, const Difference& d)
{
    if (!d.inBoth())
        return false; // a row only one side has: rows are added and removed in the editor
    const int pos = showRow(file, d.table, d.row);
    if (pos < 0)
        return false; // a row the file does not hold: rows are added and removed in the editor
    return editValue(file.tableAt(d.table), pos, d.field, d.panel).ok;
}

bool putIntoPanelCopy(Database& panel, const Difference& d)
{
    if (!d.inBoth())
        return false;
    const int pos = showRow(panel, d.table, d.panelRow);
    if (pos < 0)
        return false;
    return panel.tableAt(d.table).setValue(pos, d.field, d.file);
}

std::optional<QList<PlannedBlock>> encodedBlocks(Database& installation, QString* why)
{
    QByteArray blockImage(kBlockImageSize, '\0');
    CodecContext ctx = contextFor(installation, 1, blockImage);
    const StepCodecTable& codecs = stepCodecs();
    QList<PlannedBlock> out;
    for (const auto& [step, record] : writtenBlocks(ctx.model)) {
        QByteArray data(stepWriteSize(step, ctx.model), '\0');
        const StepCodec& codec = codecs[size_t(step)];
        if (!codec.encode || !codec.encode(ctx, record, data)) {
            if (why)
                *why = QStringLiteral("%1%2 could not be built").arg(stepLabel(step)).arg(record + 1);
            return std::nullopt;
        }
        out.append(PlannedBlock{step, record, data});
    }
    return out;
}

bool blockBytesEqual(int step, const QByteArray& encoded, const QByteArray& panel)
{
    QByteArray a = encoded;
    QByteArray b = panel.left(encoded.size());
    if (b.size() != a.size())
        return false;
    if (step == 29) {
        constexpr int kClockFirst = 29;
        constexpr int kClockLast = 35;
        for (int i = kClockFirst; i <= kClockLast && i < a.size(); ++i)
            a[i] = b[i] = 0;
    }
    return a == b;
}

namespace {

// Decodes every block of the image into db as a read would, in step order (multi-record steps gather
// their records first). False, with the block in *failed, when one does not decode.
bool decodeImage(Database& db, const PanelImage& image, std::pair<int, int>* failed)
{
    QByteArray blockImage(kBlockImageSize, '\0');
    CodecContext ctx = contextFor(db, 0, blockImage);
    const StepCodecTable& codecs = stepCodecs();
    for (auto it = image.blocks.cbegin(); it != image.blocks.cend(); ++it) {
        const auto [step, record] = it.key();
        const StepCodec& codec = codecs[size_t(step)];
        if (!codec.decode)
            continue;
        QByteArray reply = it.value().left(kReplySize);
        reply.append(QByteArray(kReplySize - reply.size(), '\0'));
        if (!codec.decode(ctx, record, reply)) {
            if (failed)
                *failed = it.key();
            return false;
        }
    }
    return true;
}

} // namespace

std::optional<int> panelTextLength(Database& installation, const QString& table, const QString& field)
{
    const FieldInfo* info = fieldInfo(table, field);
    const TableDef* tableDef = findTableDef(table);
    const FieldDef* def = tableDef ? tableDef->field(field) : nullptr;
    if (!info || !info->onPanel() || !def || def->type != FieldType::Text || def->size <= 0)
        return std::nullopt;
    const int model = contextModel(installation);
    // A choice is stored as the panel's code, and a text with an input rule (codes, addresses, times)
    // in the panel's own form: neither is cut, and probing them would only make the codecs complain.
    if (!info->choices(model).isEmpty() || !def->inputPattern.isEmpty())
        return std::nullopt;
    static QHash<QString, std::optional<int>> held;
    const QString key = QStringLiteral("%1.%2/%3").arg(table, field).arg(model);
    if (const auto it = held.constFind(key); it != held.cend())
        return *it;
    std::optional<int> length;
    ScratchInstallation scratch(installation);
    Table& t = scratch.db().table(table);
    const int f = t.fieldIndex(field);
    if (t.count() > 0 && f >= 0) {
        const QString probe(def->size, u'W');
        t.setRaw(0, f, probe);
        if (const auto blocks = encodedBlocks(scratch.db(), nullptr)) {
            t.setRaw(0, f, QString());
            PanelImage carried;
            for (const PlannedBlock& b : *blocks)
                if (b.step == info->steps[0] || b.step == info->steps[1])
                    carried.blocks.insert({b.step, b.record}, b.data);
            // Only free text comes back as a cut of what was written; codes, addresses and choices
            // come back as something else and are not "held" texts.
            if (!carried.blocks.isEmpty() && decodeImage(scratch.db(), carried, nullptr))
                if (const QString back = t.text(0, field); !back.isEmpty() && back == probe.left(back.size()))
                    length = int(back.size());
        }
    }
    held.insert(key, length);
    return length;
}

std::optional<QList<PlannedBlock>> changedBlocks(Database& installation, const PanelImage& image, QString* why)
{
    auto all = encodedBlocks(installation, why);
    if (!all)
        return std::nullopt;
    // What the panel's bytes mean, encoded again by the same codecs: padding, reserved bytes and values
    // the program normalises then make no block differ, only what the installation would change.
    ScratchInstallation panel(installation);
    QHash<std::pair<int, int>, QByteArray> meant;
    if (decodeImage(panel.db(), image, nullptr))
        if (const auto again = encodedBlocks(panel.db(), nullptr))
            for (const PlannedBlock& b : *again)
                meant.insert({b.step, b.record}, b.data);
    QList<PlannedBlock> out;
    for (const PlannedBlock& b : *all) {
        const auto it = image.blocks.constFind({b.step, b.record});
        if (it == image.blocks.cend()) {
            out.append(b);
            continue;
        }
        // A block the image holds but the codecs could not read back is compared as the panel sent it.
        const auto m = meant.constFind({b.step, b.record});
        if (!blockBytesEqual(b.step, b.data, m != meant.cend() ? *m : *it))
            out.append(b);
    }
    return out;
}

bool panelImageUsable(Database& installation, const PanelImage& image, QString* why)
{
    auto refuse = [why](const QString& text) {
        if (why)
            *why = text;
        qCWarning(lcCompare) << "panel image ignored:" << text;
        return false;
    };
    if (image.isEmpty())
        return refuse(QStringLiteral("there is no panel image"));
    if (image.model < 0 || image.model > 255 || image.firmware.size() > 64)
        return refuse(QStringLiteral("the panel identity of the image is damaged"));
    for (auto it = image.blocks.cbegin(); it != image.blocks.cend(); ++it) {
        const auto [step, record] = it.key();
        if (!PanelImageRecorder::keepsStep(step) || record < 0 || record >= stepInfo(step).records
            || it.value().isEmpty() || it.value().size() > kMaxFrameData)
            return refuse(QStringLiteral("block %1/%2 of the image is damaged").arg(step).arg(record));
    }
    // The bytes came from the panel: they must decode as a read would, into a copy nobody uses.
    ScratchInstallation scratch(installation);
    std::pair<int, int> failed;
    if (!decodeImage(scratch.db(), image, &failed))
        return refuse(QStringLiteral("block %1/%2 of the image does not decode").arg(failed.first).arg(failed.second));
    return true;
}

} // namespace qor
