// The panel image's bookkeeping table: one row per block (installation, step, record) with the panel's
// identity and the time repeated on each, so that the table stays one plain SQL table other tools can read.

#include "data/DatabaseFileInternal.h"

namespace qor
{

bool DatabaseFile::loadPanelImage(RowId installation, PanelImage& out)
{
    out = PanelImage();
    if (!isOpen())
        return fail(Error::Io, QStringLiteral("no database file is open"));
    return store_->loadPanelImage(installation, out) || failFromStore();
}

bool DatabaseFile::savePanelImage(RowId installation, const PanelImage& image)
{
    if (!isOpen())
        return fail(Error::Io, QStringLiteral("no database file is open"));
    if (!inWriteSession() && !store_->begin(filedetail::kBusyWaitMs))
        return failFromStore();
    if (!store_->writePanelImage(installation, image) || !store_->commit()) {
        const bool failed = failFromStore();
        if (store_->inTransaction())
            store_->rollback();
        return failed;
    }
    return true;
}

} // namespace qor
