// The templates' bookkeeping table: one row per name with the model, the values as one JSON text, and who
// saved it when, so that the table stays one plain SQL table other tools can read.

#include "data/DatabaseCopy.h"
#include "data/DatabaseFileInternal.h"

#include <algorithm>

namespace qor
{

bool DatabaseFile::loadTemplates(std::vector<TemplateRecord>& out)
{
    out.clear();
    if (!isOpen())
        return fail(Error::Io, QStringLiteral("no database file is open"));
    return store_->loadTemplates(out) || failFromStore();
}

bool DatabaseFile::saveTemplate(TemplateRecord t)
{
    if (!isOpen())
        return fail(Error::Io, QStringLiteral("no database file is open"));
    // A template copied from another database keeps who saved it and when.
    if (t.savedBy.isEmpty() || !t.savedAt.isValid()) {
        t.savedBy = holder_;
        t.savedAt = QDateTime::currentDateTimeUtc();
    }
    if (!inWriteSession() && !store_->begin(filedetail::kBusyWaitMs))
        return failFromStore();
    if (!store_->writeTemplate(t) || !store_->commit()) {
        const bool failed = failFromStore();
        if (store_->inTransaction())
            store_->rollback();
        return failed;
    }
    return true;
}

bool copyTemplates(DatabaseFile& from, DatabaseFile& to, QStringList* keptInTarget, QString* why)
{
    std::vector<TemplateRecord> source;
    std::vector<TemplateRecord> target;
    if (!from.loadTemplates(source) || !to.loadTemplates(target)) {
        *why = from.errorText().isEmpty() ? to.errorText() : from.errorText();
        return false;
    }
    for (const TemplateRecord& t : source) {
        const auto there = std::find_if(target.cbegin(), target.cend(), [&](const TemplateRecord& h) { return h.name == t.name; });
        if (there != target.cend()) {
            // Someone's template of that name in the target is theirs: never replaced by a copy.
            if (there->model != t.model || there->values != t.values)
                keptInTarget->append(t.name);
            continue;
        }
        if (!to.saveTemplate(t)) {
            *why = to.errorText();
            return false;
        }
    }
    return true;
}

} // namespace qor
