#pragma once
// Brings a stored field into view in the editor window, as a finding or a search hit needs: the tabs
// that hold it become current, its row is selected in its grid (or its control gets the focus). The
// place is found by walking the window's grids and bound controls, so it follows the pages as built.

#include <QString>

namespace qor {

class TForm6;

// Shows table.field of the row whose _ID is rowId (0: the installation's own row). A grid where the
// field is edited is preferred to one that only lists it; a place on a hidden page is not used.
// False when nothing the user can reach shows the field.
bool showField(TForm6& form, const QString& table, int rowId, const QString& field);

} // namespace qor
