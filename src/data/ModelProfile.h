#pragma once
// The panel models the program serves, the model index derived from an installation's model text,
// and the per-model row counts and limits that the defaults, the field rules, the codecs and the
// editor read.

#include <QString>
#include <QStringList>
#include <QStringView>

namespace qor {

inline constexpr int kModelCount = 7;

enum class ModelFamily { None, First, Second };

// The eight entries of the model list; position 0 is the empty entry.
const QStringList& modelList();
// The model text of index 1..7; empty for any other index.
QString modelText(int modelIndex);
// Position 1..7 of the text in the model list, compared exactly; 0 when empty or unknown.
int ModelIndex(const QString& modelText);
// Models 1..3 are the first family, 4..7 the second; anything else none.
ModelFamily modelFamily(int modelIndex);

struct ModelProfile {
    int UserCount = 0;
    int BoardInputs = 0;
    int BoardOutputs = 0;
    int InputRows = 0;
    int MaxInputs = 0;
    int AdaptationRows = 0;
    int OutputRows = 0;
    int PhoneRows = 0;
    int InputModules = 0;
    int OutputModules = 0;
    int RadioModules = 0;
    int GsmModules = 0;
    int IpModules = 0;
    int Keypads = 0;
    int Readers = 0;
    int ReaderLedRows = 0;
    int Partitions = 0;
    int Areas = 0;
    int Groups = 0;
    int RadioDevices = 0;
    int RadioDevices2 = 0;
    int ReceiverRows = 0;
    int ContactIdEvents = 0;
    int SystemEvents = 0;
    int Days = 0;
    int TimersPerDay = 0;
    int ExclusionPeriods = 0;
    int FourPlusTwoEvents = 0;
    int Words = 0;

    // What holds before any installation has been opened or created: model 6 with fewer
    // Contact ID and system event rows.
    static ModelProfile startup();
    // The column of model 1..7 applied to the start-up profile; other indexes give the start-up profile.
    static ModelProfile forModel(int modelIndex);

    // Takes every value of the model's column; indexes outside 1..7 leave the profile as it is, and
    // model 1 keeps the current RadioDevices2.
    void setModel(int modelIndex);

    // How many rows of the table (under its current parent row) a user may insert; -1 = no limit.
    // The program's own appends are never limited.
    int rowLimit(QStringView table) const;

    bool operator==(const ModelProfile&) const = default;
};

} // namespace qor
