#pragma once
// A check of the programming's meaning, not of single values: codes still at the factory values, two
// users with one code, an input that belongs to no partition, a phone called that has no number. Each
// rule has a stable id (scripts and the report name it), a severity, and a reason an installer can act
// on. Findings name the page, row and caption as the editor shows them, so a finding leads to its field.

#include <QList>
#include <QString>

namespace qor {

class Database;

enum class Severity { Error, Warning };

// "klaida" or "ispejimas", as the program writes them.
QString severityText(Severity severity);

struct CheckRule {
    const char* id;     // stable: "duplicate-code"
    Severity severity;
    const char* reason; // one line: why it matters
};

// Every rule, in the order findings are listed.
const QList<CheckRule>& checkRules();

struct Finding {
    QString rule;       // the rule's id
    Severity severity = Severity::Warning;
    QString table;      // where the field is: "CDSet_Utenti"
    int row = 0;        // the row's _ID; 0 for the installation's own row
    QString field;      // "_Codice"
    QString caption;    // as the editor shows it: "KODAS"
    QString page;       // "VARTOTOJAI"
    QString message;    // page, row and caption, then what is wrong
    QString detail;     // what is wrong alone, for a list that shows page, row and caption already
    QString reason;     // the rule's reason
};

// The findings for the current installation of db, rule by rule, rows in order.
QList<Finding> checkProgramming(Database& db);

} // namespace qor
