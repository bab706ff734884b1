#pragma once
// Helpers that let the table descriptions in SchemaTables*.cpp read as plain data: one line per
// stored field (or per run of numbered fields), optional parts added by chained calls.

#include "data/Schema.h"

#include <initializer_list>
#include <vector>

namespace qor::schemadef {

// What the user may type into a field: a regular expression matched against the whole text, and
// whether typed letters are turned to upper case first. In time patterns ":" and in date patterns
// "/" stand for the locale's separators.
struct InputRule {
    const char* pattern;
    bool upperCase;
};

inline constexpr InputRule kUpToSixDigits{"[0-9]{0,6}", false};
inline constexpr InputRule kUpToFiveDigits{"[0-9]{0,5}", false};
inline constexpr InputRule kCountryAndNumber{"\\(\\+[0-9]{2}\\) [0-9]{0,12}", false};
inline constexpr InputRule kPstnPrefix{"[0-9+\\-]", false};
inline constexpr InputRule kGsmPrefix{"[0-9+\\-][0-9]{0,2}", false};
inline constexpr InputRule kPhoneNumber{"[0-9+\\-][0-9]{0,15}", false};
inline constexpr InputRule kAccountCode{"[A-Z0-9]{0,4}", true};
inline constexpr InputRule kDottedAddress{"[0-9]{0,3}\\.[0-9]{0,3}\\.[0-9]{0,3}\\.[0-9]{0,3}", false};
inline constexpr InputRule kSixteenUpper{".{0,16}", true};
// Up to sixteen letters or digits; the blank and the dot of the names the program gives devices
// ("ALVO D.25") are allowed too, so such a name can be typed and edited.
inline constexpr InputRule kSixteenAlnum{"[A-Z0-9 .]{0,16}", true};
// A radio identifier: up to ten hexadecimal digits, as the devices grid lets them be typed.
inline constexpr InputRule kTenHex{"[0-9A-F]{0,10}", true};
inline constexpr InputRule kTimeOfDay{"[0-9]{2}:[0-9]{2}:[0-9]{2}", false};
// Digit positions may be left blank; the normalisation of these fields turns blanks into "00".
inline constexpr InputRule kPulseTime{"[0-9 ]{2}:[0-9 ]{2}:[0-9 ]{2}", false};
inline constexpr InputRule kHoursMinutes{"[0-9]{2}:[0-9]{2}", false};
inline constexpr InputRule kDayMonth{"[0-9]{2}/[0-9]{2}", false};
inline constexpr InputRule kLongDate{"[0-9]{2} [A-Z][a-z]{2} 19[0-9]{2}", false};

struct Field {
    FieldDef def;

    Field& input(const InputRule& rule)
    {
        def.inputPattern = QString::fromLatin1(rule.pattern);
        def.upperCase = rule.upperCase;
        return *this;
    }
    Field& range(int low, int high)
    {
        def.minValue = low;
        def.maxValue = high;
        def.hasRange = true;
        return *this;
    }
    Field& byDefault(int value)
    {
        def.defaultValue = value;
        return *this;
    }
    Field& programName(const char* name)
    {
        def.programName = QString::fromLatin1(name);
        return *this;
    }
    Field& storedOnly()
    {
        def.storedOnly = true;
        return *this;
    }
    Field& secret()
    {
        def.secret = true;
        return *this;
    }
};

inline Field field(const char* name, FieldType type, int size = 0)
{
    Field f;
    f.def.name = QString::fromLatin1(name);
    f.def.type = type;
    f.def.size = size;
    return f;
}

inline Field integer(const char* name) { return field(name, FieldType::Integer); }
inline Field boolean(const char* name) { return field(name, FieldType::Boolean); }
inline Field text(const char* name, int size) { return field(name, FieldType::Text, size); }
inline Field memo(const char* name) { return field(name, FieldType::Memo); }
inline Field date(const char* name) { return field(name, FieldType::Date); }
inline Field timeOfDay(const char* name) { return field(name, FieldType::Time); }
inline Field dateTime(const char* name) { return field(name, FieldType::DateTime); }
inline Field nested(const char* name, const char* table)
{
    Field f = field(name, FieldType::Nested);
    f.def.nestedTable = QString::fromLatin1(table);
    return f;
}

// One stored field, or a run of fields that differ only in a trailing number.
struct FieldGroup {
    std::vector<FieldDef> fields;
    FieldGroup(const Field& f) : fields{f.def} {}
    explicit FieldGroup(std::vector<FieldDef> run) : fields(std::move(run)) {}
};

// prefix + first ... prefix + last, in that order (a run may count down).
inline FieldGroup numbered(const Field& prototype, int first, int last)
{
    std::vector<FieldDef> run;
    const int step = first <= last ? 1 : -1;
    for (int n = first;; n += step) {
        FieldDef def = prototype.def;
        def.name += QString::number(n);
        run.push_back(std::move(def));
        if (n == last)
            break;
    }
    return FieldGroup(std::move(run));
}

// Parent and parent field are filled in afterwards from the nested fields that hold each table.
inline TableDef table(const char* name, std::initializer_list<FieldGroup> groups,
                      const char* orderField = "_ID")
{
    TableDef t;
    t.name = QString::fromLatin1(name);
    t.orderField = QString::fromLatin1(orderField);
    for (const FieldGroup& g : groups)
        t.fields.insert(t.fields.end(), g.fields.begin(), g.fields.end());
    return t;
}

// The installation's own and core tables, then the modules, devices, timers and the event log.
std::vector<TableDef> coreTables();
std::vector<TableDef> moduleTables();

} // namespace qor::schemadef
