#include "db/Connection.h"
#include "db/StoredConnection.h"
#include "ui/DialogRunner.h"
#include "ui/U_DBConfig.h"

namespace kelvaro
{

bool EditConnectionSettings(ConnectionSettings& values, QWidget* parent)
{
    TF_DBConfig dialog(values, parent);
    if (RunModal(dialog) != QDialog::Accepted)
        return false;
    // The server the dialog tested, which a local installation does not name.
    values.engine = dialog.values().engine;
    CopyServerValues(dialog.values(), values);
    // A failed write goes unreported: the next start uses the old settings.
    SaveStoredConnection(values);
    return true;
}

} // namespace kelvaro
