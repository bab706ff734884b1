#pragma once
// Comparing an installation with what the panel holds, and planning "send changes".
//
// A compare reads the panel into a scratch copy of the installation (ScratchInstallation), so the open
// installation is never touched; differences() then lists every stored field the read changed.
// changedBlocks() encodes the installation and keeps the blocks whose bytes differ from the panel image.

#include "data/Database.h"
#include "data/FieldRules.h"
#include "data/PanelImage.h"
#include "data/TransferFlags.h"

#include <QList>
#include <QString>
#include <QVariant>
#include <memory>
#include <optional>

namespace qor {

// A copy of the installation under the master's cursor (its master row and every nested row), with its
// own field rules, so a transfer can run against it as against the installation itself.
class ScratchInstallation {
public:
    explicit ScratchInstallation(Database& source);
    ScratchInstallation(const ScratchInstallation&) = delete;
    ScratchInstallation& operator=(const ScratchInstallation&) = delete;
    ~ScratchInstallation();

    Database& db() { return db_; }
    TransferFlags& flags() { return flags_; }

private:
    Database db_;
    TransferFlags flags_;
    FieldRules rules_{db_, flags_};
};

struct Difference {
    int table = 0;          // index in schemaTables()
    RowId row = 0;          // the file's row (0 when only the panel has it)
    int field = 0;          // field index in the table
    QString tableName;
    QString rowLabel;       // the row's _ID (else #rank), after its owner's below the installation: "3/12"
    QString fieldName;
    QVariant file;          // invalid when the row is only in the panel
    QVariant panel;         // invalid when the row is only in the file
    RowId panelRow = 0;     // the row in the panel's copy (0 when only the file has it)
    // TABLE[ROW].FIELD: file=VALUE panel=VALUE; the values of a secret field read "******" unless
    // codes are shown.
    QString line(bool showCodes = false) const;
    bool secret() const;    // a code or password: its values are shown only when codes are asked for
    // What the installer reads for the field in the editor: its caption and its page ("" when no page
    // shows it), from the field catalogue.
    QString caption() const;
    QString page() const;
    // Whether both copies hold the row, so that its value can go either way.
    bool inBoth() const { return row != 0 && panelRow != 0; }
};

// The value as qorctl prints it (dates ISO, booleans 0/1, null empty).
QString differenceValueText(const QVariant& v);

// Every stored field of the installation under file's master cursor that differs in panel's copy.
QList<Difference> differences(Database& file, Database& panel);

// Puts the panel's value of a difference into the file's installation through the field rules, as the
// user's change (the editor's own path for a value).
bool takeFromPanel(Database& file, const Difference& d);
// Puts the file's value of a difference into the panel's copy (through the copy's field rules), so
// that encoding the copy sends it and nothing else the user left as the panel has it.
bool putIntoPanelCopy(Database& panel, const Difference& d);

// Whether an image can be trusted: every block in the write or read list's range and size, and decoded
// without a complaint by the same codecs as a read (into a scratch copy). *why says what is wrong.
bool panelImageUsable(Database& installation, const PanelImage& image, QString* why);

struct PlannedBlock {
    int step = 0;
    int record = 0;
    QByteArray data; // the request DATA of the write
};

// Whether the panel's bytes of a block hold what `encoded` would write: the first encoded.size() bytes
// compared, except the panel clock inside the general parameters, which a write sets from the computer's
// clock every time and the panel keeps running.
bool blockBytesEqual(int step, const QByteArray& encoded, const QByteArray& panel);

// The blocks of the write list whose encoding differs from what the image means (or that the image
// lacks), in the order a full write sends them, each encoded as a full write encodes it. What the image
// means is its blocks decoded into a copy of the installation and encoded again, so bytes the program
// does not model (padding, reserved bytes, values it normalises) make no block differ. Nothing (and
// *why) when a block cannot be built.
std::optional<QList<PlannedBlock>> changedBlocks(Database& installation, const PanelImage& image, QString* why);
// How many characters of a text field the panel holds, found once per field and model by sending a
// text of the field's full size through its blocks and reading back what arrives; nullopt when no block
// carries the field.
std::optional<int> panelTextLength(Database& installation, const QString& table, const QString& field);
// Every block a full write would send (the encoded installation).
std::optional<QList<PlannedBlock>> encodedBlocks(Database& installation, QString* why);

} // namespace qor
