#pragma once
// What the open installation held before a read from the panel started, so a read that does not
// complete can be undone: the current master row and every loaded nested row, with the change marks
// of the last save. Restoring puts the values back, drops the rows the read added and brings back
// the rows it removed; the change marks then name exactly what differs from the file again.

#include "data/Database.h"

#include <vector>

namespace qor {

class ReadSnapshot {
public:
    void take(Database& db);
    bool isTaken() const { return taken_; }
    void restore(Database& db);
    void clear();

private:
    struct TableRows {
        std::vector<Row> rows;
        RowId current = 0;
        Database::Changes changes;
    };
    std::vector<TableRows> tables_; // by table index; the master table keeps its current row only
    bool taken_ = false;
};

} // namespace qor
